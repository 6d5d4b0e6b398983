/*
 * Runs the picker for the next game. show fills it from the settings record and slides it in; the
 * arrows and colour tiles then change only the window's own state. Play and Close share one way
 * out: hide may first ask about an unfinished game, slideAway animates, and its completion either
 * runs OnClose or records the choices and starts the game. _leaving and _asking block a second
 * exit meanwhile, while close skips both the animation and the outcome.
 */
#include "session/ui/PlayWindow.h"

#include <algorithm>
#include <cmath>

#include "shell/app/GameController.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Tween.h"
#include "settings/GameInfo.h"
#include "shell/ads/AdManager.h"
#include "shell/ui/dialogs/Dialog.h"
#include "shell/ui/overlays/FadeManager.h"
#include "shell/ui/overlays/ToastManager.h"

void PlayWindow::Awake() {
    engine::Ref<PlayWindow> self(this);
    // Each handler asks its Ref for the window at the moment of the press, so a press that finds
    // no window does nothing.
    auto wire = [self](BasicButton* b, std::function<void(PlayWindow&)> action) {
        if (!b) return;
        b->OnClick = [self, action] {
            if (PlayWindow* w = self.get()) action(*w);
        };
    };
    wire(prevBtn, [](PlayWindow& w) { w.setGameDiff(false); });
    wire(nextBtn, [](PlayWindow& w) { w.setGameDiff(true); });
    wire(playBtn, [](PlayWindow& w) { w.hide(true); });
    wire(closeBtn, [](PlayWindow& w) { w.hide(false); });
    // The back key closes the picker as its close button does.
    OnBackKey = [self] {
        if (PlayWindow* w = self.get()) w->hide(false);
    };
    for (std::size_t i = 0; i < pieceColor.size(); ++i) {
        if (!pieceColor[i]) continue;
        // Copied for each tile, so the third tile sends 2, which storePlayAs casts to
        // PlayAsType::Auto.
        const int piece = static_cast<int>(i);
        wire(pieceColor[i]->getComponent<BasicButton>(), [piece](PlayWindow& w) { w.setPieceColor(piece); });
    }
}

GameInfo* PlayWindow::info() const {
    if (gameInfo) return gameInfo;
    return GameController::Instance().myGameInfo.get();
}

void PlayWindow::show() {
    stopAnimations();
    _leaving = false;
    _asking = false;
    gameObject()->SetActive(true);
    // With -1 storePlayAs writes nothing, so a game started without touching the colours keeps the
    // stored choice.
    _chosenPlayAs = -1;
    if (GameInfo* i = info()) {
        diffNumb = gameModeMenuIndex(i->CurrentMode);
        const int playAs = static_cast<int>(i->CurrentPlayAsType);
        // A stored number with no tile puts the marker on the first tile for display only;
        // _chosenPlayAs stays -1, so Play does not replace that number.
        markPieceColor(playAs >= 0 && playAs < static_cast<int>(pieceColor.size()) ? playAs : 0);
    }
    if (DiffTxt) {
        // A label still typing itself in from the last opening would overwrite this text.
        engine::killTweens(DiffTxt);
        DiffTxt->text = Difficultty[std::clamp(diffNumb, 0, lastIndex())];
    }
    if (Window) {
        Window->color.a = 0;
        engine::tweenFade(Window, 0.8f, 0.5f);
    }
    if (PopupObj) {
        PopupObj->alpha = 0;
        PopupObj->interactable = true;
        engine::tweenFade(PopupObj, 1.f, 0.3f);
    }
    if (engine::GameObject* p = panel()) {
        // The place the panel waits at while hidden, read from the panel itself. slideAway and
        // close both return it there, so the next show finds the same value.
        StartedPos = p->transform.localPosition.x;
        engine::tweenLocalMove(p, {0, p->transform.localPosition.y}, 0.5f);
    }
    if (prevImg) prevImg->alpha = prevOpacity();
    if (nextImg) nextImg->alpha = nextOpacity();
    showPlayAs();
}

void PlayWindow::showPlayAs() {
    const bool twoPlayers = chosenMode() == GameModeType::TWOPLAYER;
    for (engine::GameObject* o : playAsParts) o->SetActive(!twoPlayers);
}

void PlayWindow::setGameDiff(bool next) {
    if ((next && diffNumb >= lastIndex()) || (!next && diffNumb <= 0)) return;
    diffNumb += next ? 1 : -1;
    // Has to follow the change of diffNumb, from which chosenMode takes the mode.
    showPlayAs();
    if (DiffTxt) {
        // The label types itself in.
        const std::string label = Difficultty[diffNumb];
        engine::Text* txt = DiffTxt;
        engine::killTweens(txt);
        txt->text.clear();
        auto shown = std::make_shared<float>(0.f);
        engine::tweenFloat([shown] { return *shown; },
                           [shown, txt, label](float v) {
                               *shown = v;
                               // Rounding up shows a letter as soon as its turn begins: 2.3 gives
                               // 3 letters. The small subtraction keeps float noise from adding
                               // one early, so 3.00005 still gives 3.
                               const auto n = static_cast<std::size_t>(std::ceil(v - 1e-4f));
                               txt->text = label.substr(0, std::min(n, label.size()));
                           },
                           static_cast<float>(label.size()), 0.15f, txt)
            .setEase(engine::Ease::Linear);
    }
    if (prevImg) {
        engine::killTweens(prevImg);
        engine::tweenFade(prevImg, prevOpacity(), 0.3f);
    }
    if (nextImg) {
        engine::killTweens(nextImg);
        engine::tweenFade(nextImg, nextOpacity(), 0.3f);
    }
}

void PlayWindow::markPieceColor(int piece) {
    if (piece < 0 || piece >= static_cast<int>(pieceColor.size())) return;
    if (Selected && pieceColor[piece]) {
        // A local position counts from the parent, so the copied one fits only when marker and
        // tile share a parent.
        if (Selected->parent() != pieceColor[piece]->parent())
            Selected->setParent(pieceColor[piece]->parent());
        Selected->transform.localPosition = pieceColor[piece]->transform.localPosition;
        // Behind the choices: the marker is larger and frames the chosen one.
        Selected->setAsFirstSibling();
    }
}

void PlayWindow::setPieceColor(int piece) {
    if (piece < 0 || piece >= static_cast<int>(pieceColor.size())) return;
    markPieceColor(piece);
    _chosenPlayAs = piece;
}

void PlayWindow::storePlayAs() {
    GameInfo* i = info();
    if (!i || _chosenPlayAs < 0) return;
    try {
        // setPlayAs changes the record before it writes, so the new colour is in place even when
        // it throws. Catching the error here lets slideAway's completion go on to start the game.
        i->setPlayAs(static_cast<PlayAsType>(_chosenPlayAs));
        ToastManager::Instance().WriteSucceeded(ToastManager::SavedFile::Settings);
    } catch (const std::exception& e) {
        // The choice still holds for this run; only its memory across runs is lost.
        platform::Log::debug(std::string("could not store the colour choice: ") + e.what());
        ToastManager::Instance().WriteFailed(ToastManager::SavedFile::Settings, e.what());
    }
}

void PlayWindow::hide(bool startGame) {
    // A second tap while the picker slides away would start two games.
    if (_leaving || _asking || !isShown()) return;
    const GameModeType chosen = chosenMode();
    if (startGame && HasUnfinishedGame && HasUnfinishedGame(chosen)) {
        // Stays set until an answer or close(), so neither a tap nor the back key can open a
        // second question.
        _asking = true;
        engine::Ref<PlayWindow> self(this);
        Dialog::ShowDialogYesNo(
            "Unfinished game", "This level holds a game you have not finished. Start a new one instead?",
            [self] {
                if (PlayWindow* w = self.get()) {
                    w->_asking = false;
                    w->slideAway(true);
                }
            },
            [self] {
                if (PlayWindow* w = self.get()) w->_asking = false;
            },
            "Yes", "No");
        return;
    }
    slideAway(startGame);
}

void PlayWindow::slideAway(bool startGame) {
    // Checked again because the answer to the question may come after close() has hidden the
    // window; then no game starts.
    if (_leaving || !isShown()) return;
    _leaving = true;
    stopAnimations();
    if (PopupObj) {
        PopupObj->interactable = false;
        engine::tweenFade(PopupObj, 0.f, 0.3f);
    }
    if (Window) engine::tweenFade(Window, 0.f, 0.3f);
    engine::Ref<PlayWindow> self(this);
    auto finish = [self, startGame] {
        PlayWindow* w = self.get();
        if (!w) return;
        // The window is hidden and _leaving cleared before the callbacks run, so a callback that
        // shows the picker again is not undone here.
        w->gameObject()->SetActive(false);
        w->_leaving = false;
        if (!startGame) {
            if (w->OnClose) w->OnClose();
            return;
        }
        // The mode and the colour apply now, for the game about to start.
        if (GameInfo* i = w->info()) i->CurrentMode = w->chosenMode();
        w->storePlayAs();
        if (w->OnStartGame) {
            w->OnStartGame();
        } else {
            StartGameScene();
        }
    };
    if (engine::GameObject* p = panel()) {
        engine::tweenLocalMove(p, {StartedPos, p->transform.localPosition.y}, 0.5f).onComplete(finish);
    } else {
        // Without a panel there is no slide to wait for.
        finish();
    }
}

void PlayWindow::close() {
    stopAnimations();
    // Stopping the slide also drops the completion that would have cleared this flag.
    _leaving = false;
    _asking = false;
    if (engine::GameObject* p = panel()) p->transform.localPosition.x = StartedPos;
    gameObject()->SetActive(false);
}

void PlayWindow::StartGameScene() {
    if (AdManager* ads = AdManager::instance.get()) ads->ShowInt();
    // Captures nothing of the picker, so the scene can open after the fade whatever has become of
    // the window.
    auto open = [] { GameController::Instance().loadScence(ScenceName::MainPlayGame, false); };
    if (FadeManager::Instance) {
        FadeManager::Instance->show(0.15f, open);
    } else {
        open();
    }
}
