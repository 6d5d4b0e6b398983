#include "shell/screens/MenuController.h"

#include "shell/app/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Tween.h"
#include "platform/storage/PreferenceStore.h"
#include "shell/audio/SoundController.h"
#include "shell/core/ThreadQueue.h"
#include "shell/screens/SettingsController.h"
#include "shell/ui/overlays/FadeManager.h"
#include "shell/ui/overlays/ToastManager.h"
#include "shell/ui/records/RecordsPopup.h"
#include "shell/ui/widgets/BasicButton.h"

void MenuController::Start() {
    BaseMonoController::Start();
    // Hidden buttons must not take the taps meant for the loading screen.
    if (Menu) Menu->interactable = false;
    StartCoroutine(openingRoutine());
}

engine::Routine MenuController::openingRoutine() {
    if (FadeManager::Instance) FadeManager::Instance->hide(1);
    if (_loadedGeneration == engine::Engine::generation()) {
        // A return from a game: the set-up is done, so the menu is there at once behind the fader.
        if (Loading) {
            Loading->alpha = 0;
            Loading->interactable = false;
        }
        showMenu(true);
        setUp();
        co_return;
    }
    _loadedGeneration = engine::Engine::generation();

    // A web page has shown the same emblem since its first paint: the phase goes on from there, counted
    // from when the page was opened.
    const float opened = float(engine::secondsSincePageOpened());
    if (opened > 0 && Loading)
        Loading->alpha = 1;
    else if (Loading)
        engine::tweenFade(Loading, 1, 1).setDelay(0.3f);
    engine::Tween pulse;
    if (loadingChess) pulse = engine::tweenFade(loadingChess, 1, 1).setLoops(-1, engine::LoopType::Yoyo);

    if (opened > 0)
        co_await engine::WaitUntil([] { return engine::secondsSincePageOpened() >= kLoadingSeconds; });
    else
        co_await engine::WaitSeconds(kLoadingSeconds);

    pulse.kill();
    engine::Ref<MenuController> self(this);
    // On the web the menu comes in under the last half of the emblem's fade: with the page's own loading
    // counted in, it takes taps within 5 s of the page's opening.
    const bool overlap = opened > 0 && Loading;
    if (Loading) {
        engine::CanvasGroup* loading = Loading;
        engine::tweenFade(Loading, 0, 1).onComplete([self, loading, overlap] {
            if (!self) return;
            loading->interactable = false;
            if (!overlap) self->showMenu(false);
        });
    } else {
        showMenu(false);
    }
    setUp();
    if (overlap) {
        co_await engine::WaitSeconds(0.5f);
        showMenu(false);
    }
}

void MenuController::setUp() {
    ThreadQueue::Initialize();
    GameController::Instance();
    // A damaged settings file was set aside when the settings were first read.
    if (platform::PreferenceStore::shared().takeFoundDamaged())
        ToastManager::Instance().ShowToast("Your settings could not be read: the damaged file was kept aside");
    initCallback();
    if (SoundController* sound = SoundController::Instance()) sound->PlayMusic();
    _ready = true;
}

void MenuController::showMenu(bool atOnce) {
    if (!Menu) return;
    if (atOnce) {
        Menu->alpha = 1;
        Menu->interactable = true;
        return;
    }
    engine::Ref<engine::CanvasGroup> menu(Menu);
    engine::tweenFade(Menu, 1, 1).onComplete([menu] {
        if (menu) menu->interactable = true;
    });
}

void MenuController::initCallback() {
    engine::Ref<MenuController> self(this);
    const auto mode = [self](GameModeType m) {
        return [self, m] {
            if (MenuController* c = self.get()) c->openGameMode(m);
        };
    };
    if (EasyBtn) EasyBtn->OnClick = mode(GameModeType::EASY);
    if (MediumBtn) MediumBtn->OnClick = mode(GameModeType::MEDIUM);
    if (HardBtn) HardBtn->OnClick = mode(GameModeType::HARD);
    if (ExpertBtn) ExpertBtn->OnClick = mode(GameModeType::EXPERT);
    if (MasterBtn) MasterBtn->OnClick = mode(GameModeType::MASTER);
    if (TwoPlayersBtn) TwoPlayersBtn->OnClick = mode(GameModeType::TWOPLAYER);
    if (BackBtn)
        BackBtn->OnClick = [self] {
            if (MenuController* c = self.get()) c->exitGame();
        };
    if (SettingsBtn)
        SettingsBtn->OnClick = [self] {
            if (MenuController* c = self.get()) c->openSettings();
        };
    if (RecordsBtn)
        RecordsBtn->OnClick = [self] {
            if (MenuController* c = self.get()) c->openRecords();
        };
}

void MenuController::openGameMode(GameModeType gameMode) {
    GameController& gc = GameController::Instance();
    gc.myGameInfo->CurrentMode = gameMode;
    gc.loadScence(ScenceName::MainPlayGame, false);
}

void MenuController::openSettings() {
    SettingsController::ShowSettings(windowsKeeper, {});
}

void MenuController::openRecords() {
    RecordsPopup::ShowRecords(windowsKeeper, {});
}

void MenuController::exitGame() {
    engine::Engine::current().quit();
}

void MenuController::OnBackButtonPressed() {
    // A page is not quit: a stopped engine would leave it frozen. The back key on the menu does nothing.
    if (engine::kApplicationCanQuit) exitGame();
}
