#pragma once
// The settings popup: shows the current settings, lets the player change them and writes them back
// when it closes. Mute switches and volumes act on the sound service at once; a slider that unmutes
// its sound switches that sound's toggle on. "Play as" is the colour of every new game (White, Black,
// or a fresh random one); "First move" only shows White, locked, since White always moves first.
#include <functional>

#include "shell/app/GameController.h"
#include "platform/engine/Widgets.h"
#include "shell/ui/dialogs/BasicPopup.h"

class BasicButton;

class SettingsController : public BasicPopup {
  public:
    static constexpr const char* kPrefabPath = "Prefabs/UIPrefabs/SettingsPrefabs";

    engine::Toggle* PlayAsAuto = nullptr;
    engine::Toggle* PlayAsBlack = nullptr;
    engine::Toggle* PlayAsWhite = nullptr;
    engine::Toggle* FirstMoveWhite = nullptr;  // locked on
    engine::Toggle* PromotionQueen = nullptr;
    engine::Toggle* PromotionAny = nullptr;
    engine::Toggle* Music = nullptr;
    engine::Toggle* Sound = nullptr;
    engine::Toggle* ShowLastMove = nullptr;
    engine::Toggle* ShowAvailableMoves = nullptr;
    engine::Toggle* FlipBoard = nullptr;
    engine::Slider* MusicSlider = nullptr;
    engine::Slider* SoundSlider = nullptr;
    BasicButton* CloseButton = nullptr;

    PlayAsType _playAs = PlayAsType::WHITE;
    ::FirstMove _firstMove = ::FirstMove::WHITE;
    ::PromotionRule _promotion = ::PromotionRule::QUEEN;
    bool _musicOn = true;
    bool _soundOn = true;
    bool _showLastMove = true;
    bool _showAvailableMoves = true;
    bool _flipBoard = false;

    // Creates the popup under Parent; onClose (may be empty) runs once it has closed.
    static SettingsController* ShowSettings(engine::GameObject* Parent, std::function<void()> onClose);

    void Init() override;
    void initValue();
    void initCallBack();
    // Writes the working values back ("Play as" through GameInfo::setPlayAs, which also keeps the old
    // colour entry). A refused write of the preference store raises its error.
    void saveData();
    // Saves and closes like the close button.
    void OnBackButtonPressed() override;

    ::GameController& GameController() const { return ::GameController::Instance(); }
    ::GameInfo& GameInfo() const { return *::GameController::Instance().myGameInfo; }

    void onPlayAsChange();
    void onPromotionRuleChange();
    void onSoundChange();
    void onMusicChange();

  private:
    // After a slider moved: a sound the slider unmuted shows its toggle on.
    void showUnmuted(engine::Toggle* toggle, bool muted);
    // The close button's work: a store that refuses the write keeps the popup open and says why.
    void saveAndClose();
    // Runs a handler that writes the store; a refusal becomes a toast instead of ending the program.
    static void reportingStoreErrors(const std::function<void()>& handler);
};
