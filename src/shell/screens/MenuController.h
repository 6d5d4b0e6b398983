#pragma once
// The main menu: a short animated loading phase, the application's first-time set-up, then the five
// mode buttons, the settings button and the quit button.
#include "platform/engine/Routine.h"
#include "platform/engine/Widgets.h"
#include "settings/GameEnums.h"
#include "shell/scenes/BaseMonoController.h"

class BasicButton;

class MenuController : public BaseMonoController {
  public:
    static constexpr float kLoadingSeconds = 3;

    engine::CanvasGroup* Loading = nullptr;
    engine::Image* loadingChess = nullptr;
    engine::CanvasGroup* Menu = nullptr;
    engine::GameObject* windowsKeeper = nullptr;
    BasicButton* EasyBtn = nullptr;
    BasicButton* MediumBtn = nullptr;
    BasicButton* HardBtn = nullptr;
    BasicButton* ExpertBtn = nullptr;
    BasicButton* TwoPlayersBtn = nullptr;
    BasicButton* BackBtn = nullptr;
    BasicButton* SettingsBtn = nullptr;

    void initCallback();
    void openGameMode(GameModeType gameMode);
    void openSettings();
    void exitGame();
    void OnBackButtonPressed() override;

    // True once the opening routine has done the set-up and wired the buttons.
    bool isReady() const { return _ready; }

  protected:
    void Start() override;

  private:
    engine::Routine openingRoutine();
    bool _ready = false;
};
