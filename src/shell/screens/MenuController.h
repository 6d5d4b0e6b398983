#pragma once
// The main menu: a short animated loading phase (once per run of the application), the first-time
// set-up, then the five mode buttons, the settings and records buttons and the quit button. Later visits show
// the menu as soon as the screen fader reveals it. The buttons take taps only once the menu is fully shown.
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
    BasicButton* MasterBtn = nullptr;
    BasicButton* TwoPlayersBtn = nullptr;
    BasicButton* BackBtn = nullptr;
    BasicButton* SettingsBtn = nullptr;
    BasicButton* RecordsBtn = nullptr;

    void initCallback();
    void openGameMode(GameModeType gameMode);
    void openSettings();
    void openRecords();
    void exitGame();
    void OnBackButtonPressed() override;

    // True once the opening routine has done the set-up and wired the buttons.
    bool isReady() const { return _ready; }
    // True once the menu is fully shown and its buttons take taps.
    bool isShown() const { return Menu && Menu->interactable && Menu->alpha >= 1; }

  protected:
    void Start() override;

  private:
    engine::Routine openingRoutine();
    void setUp();
    // Fades the menu in and then lets it take taps, or shows it at once.
    void showMenu(bool atOnce);
    bool _ready = false;
    // The Engine generation whose run has seen the loading phase: a new Engine is a new run.
    inline static unsigned long long _loadedGeneration = 0;
};
