/*
 * Fills the popup's toggles and sliders from GameInfo and the sound service, then keeps the
 * player's choices in working fields until the popup closes. Changes take two paths: sound and
 * music go to SoundController as soon as a control moves, while the game options reach GameInfo
 * only in saveData. Init must fill the controls before it wires them, and both the close button
 * and the back key end in saveAndClose. Errors thrown while a sound control or the save is handled
 * end as a toast.
 */
#include "shell/screens/SettingsController.h"

#include <exception>
#include <string>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "shell/audio/SoundController.h"
#include "shell/ui/overlays/ToastManager.h"
#include "shell/ui/widgets/BasicButton.h"

SettingsController* SettingsController::ShowSettings(engine::GameObject* Parent,
                                                     std::function<void()> onClose) {
    return instantiate<SettingsController>(kPrefabPath, Parent, std::move(onClose));
}

void SettingsController::Init() {
    // The values go in before any listener of this popup is attached. The other way round, each
    // setIsOn or setValue here would run the handlers and send the loaded sound settings straight
    // back to SoundController.
    initValue();
    initCallBack();
}

void SettingsController::initValue() {
    ::GameInfo& info = GameInfo();
    _playAs = info.CurrentPlayAsType;
    _promotion = info.PromotionRule;
    _soundOn = !SoundController::IsMute();
    _musicOn = !SoundController::IsMuteMusic();
    // These options are stored as integers and only 1 counts as on: a stored 0 or 2 shows the
    // toggle off, and saveData then writes 0.
    _showLastMove = info.ShowLastMove == 1;
    _showAvailableMoves = info.ShowAvailableMoves == 1;
    _flipBoard = info.FlipBoard == 1;

    const auto on = [](engine::Toggle* t) {
        if (t) t->setIsOn(true);
    };
    // Only the toggle of the stored choice is switched on; nothing here switches its siblings off.
    switch (_playAs) {
        case PlayAsType::WHITE:
            on(PlayAsWhite);
            break;
        case PlayAsType::BLACK:
            on(PlayAsBlack);
            break;
        case PlayAsType::Auto:
            on(PlayAsAuto);
            break;
    }
    // Chess has one first move; whatever an older build stored, the row shows White and cannot change.
    _firstMove = ::FirstMove::WHITE;
    if (FirstMoveWhite) {
        FirstMoveWhite->setIsOn(true);
        FirstMoveWhite->interactable = false;
    }
    switch (_promotion) {
        case ::PromotionRule::ANY:
            on(PromotionAny);
            break;
        case ::PromotionRule::QUEEN:
            on(PromotionQueen);
            break;
    }

    // Without a sound service the sliders keep the values they were created with.
    if (SoundController* sc = SoundController::Instance()) {
        if (SoundSlider) SoundSlider->setValue(sc->VolumeSound());
        if (MusicSlider) MusicSlider->setValue(sc->VolumeMusic());
    }
    const auto set = [](engine::Toggle* t, bool value) {
        if (t) t->setIsOn(value);
    };
    set(Music, _musicOn);
    set(Sound, _soundOn);
    set(ShowLastMove, _showLastMove);
    set(ShowAvailableMoves, _showAvailableMoves);
    set(FlipBoard, _flipBoard);
}

void SettingsController::initCallBack() {
    engine::Ref<SettingsController> self(this);
    // Every handler goes through the weak reference: a toggle may outlive a closing popup by a frame.
    const auto bind = [self](void (SettingsController::*handler)()) {
        // The toggle's new value is dropped because the handlers read the toggles themselves. That
        // lets one handler serve a whole row, whichever of its toggles reported the change.
        return [self, handler](bool) {
            if (SettingsController* s = self.get()) reportingStoreErrors([s, handler] { (s->*handler)(); });
        };
    };
    for (engine::Toggle* t : {PlayAsAuto, PlayAsBlack, PlayAsWhite})
        if (t) t->onValueChanged.addListener(bind(&SettingsController::onPlayAsChange));
    for (engine::Toggle* t : {PromotionQueen, PromotionAny})
        if (t) t->onValueChanged.addListener(bind(&SettingsController::onPromotionRuleChange));
    if (Music) Music->onValueChanged.addListener(bind(&SettingsController::onMusicChange));
    if (Sound) Sound->onValueChanged.addListener(bind(&SettingsController::onSoundChange));
    if (MusicSlider)
        MusicSlider->onValueChanged.addListener([self](float value) {
            // The volume is set even if the popup is already gone; only the toggle update needs it
            // alive. Mute is not lifted here as it is for sound: the toggle follows what
            // IsMuteMusic reports after the volume call.
            reportingStoreErrors([self, value] {
                if (SoundController* sc = SoundController::Instance()) sc->SetVolumeMusic(value);
                if (SettingsController* s = self.get())
                    s->showUnmuted(s->Music, SoundController::IsMuteMusic());
            });
        });
    if (SoundSlider)
        SoundSlider->onValueChanged.addListener([self](float value) {
            reportingStoreErrors([self, value] {
                SoundController* sc = SoundController::Instance();
                if (!sc) return;
                // Moving the slider while muted lifts the mute first. For example, with sound off
                // and the slider moved to 0.4, the mute goes, 0.4 is set, and once IsMute reports
                // false showUnmuted switches the Sound toggle on, which runs onSoundChange and
                // sets _soundOn to true.
                if (SoundController::IsMute()) sc->SetMuteSound(false);
                sc->SetVolumeSound(value);
                if (SettingsController* s = self.get()) s->showUnmuted(s->Sound, SoundController::IsMute());
            });
        });
    // The three display options change only their working fields, so they need no store error
    // handling here; saveData writes them.
    if (ShowLastMove)
        ShowLastMove->onValueChanged.addListener([self](bool on) {
            if (SettingsController* s = self.get()) s->_showLastMove = on;
        });
    if (ShowAvailableMoves)
        ShowAvailableMoves->onValueChanged.addListener([self](bool on) {
            if (SettingsController* s = self.get()) s->_showAvailableMoves = on;
        });
    if (FlipBoard)
        FlipBoard->onValueChanged.addListener([self](bool on) {
            if (SettingsController* s = self.get()) s->_flipBoard = on;
        });
    if (CloseButton)
        CloseButton->OnClick = [self] {
            if (SettingsController* s = self.get()) s->saveAndClose();
        };
}

void SettingsController::onPlayAsChange() {
    // With no toggle on, the old choice stays, so a toggle going off before its sibling comes on
    // does no harm. If several are on for a moment, the last test wins: Black and White both on
    // gives WHITE until White's own change event reads the row again and finds BLACK.
    if (PlayAsAuto && PlayAsAuto->isOn()) _playAs = PlayAsType::Auto;
    if (PlayAsBlack && PlayAsBlack->isOn()) _playAs = PlayAsType::BLACK;
    if (PlayAsWhite && PlayAsWhite->isOn()) _playAs = PlayAsType::WHITE;
}

void SettingsController::onPromotionRuleChange() {
    if (PromotionQueen && PromotionQueen->isOn()) _promotion = ::PromotionRule::QUEEN;
    if (PromotionAny && PromotionAny->isOn()) _promotion = ::PromotionRule::ANY;
}

void SettingsController::onSoundChange() {
    if (Sound) _soundOn = Sound->isOn();
    // The mute flag is the opposite of the toggle: Sound on (true) sends false. It takes effect
    // here, and saveData does not write _soundOn or _musicOn.
    if (SoundController* sc = SoundController::Instance()) sc->SetMuteSound(!_soundOn);
}

void SettingsController::onMusicChange() {
    if (Music) _musicOn = Music->isOn();
    if (SoundController* sc = SoundController::Instance()) sc->SetMuteMusic(!_musicOn);
}

// Works one way only: a sound that is still muted leaves its toggle as it is. The isOn test avoids
// running the toggle's handler again on every slider step.
void SettingsController::showUnmuted(engine::Toggle* toggle, bool muted) {
    // Switching it on runs the toggle's own handler, which keeps the working value in step.
    if (toggle && !muted && !toggle->isOn()) toggle->setIsOn(true);
}

void SettingsController::saveData() {
    // The volumes are saved first, so if that throws, GameInfo has not been touched yet.
    if (SoundController* sc = SoundController::Instance()) sc->SaveVolume();
    ::GameInfo& info = GameInfo();
    info.setPlayAs(_playAs);
    info.FirstMove = _firstMove;
    info.PromotionRule = _promotion;
    info.ShowLastMove = _showLastMove ? 1 : 0;
    info.ShowAvailableMoves = _showAvailableMoves ? 1 : 0;
    info.FlipBoard = _flipBoard ? 1 : 0;
    // Comes last so that the fields assigned above are already in place when GameInfo is saved. If
    // it throws, those fields keep their new values in memory.
    info.SaveData();
}

void SettingsController::saveAndClose() {
    try {
        saveData();
    } catch (const std::exception& e) {
        platform::Log::debug(std::string("Settings not saved: ") + e.what());
        ToastManager::Instance().ShowToast(e.what());
        // Leaving before Close keeps the working values and the wiring, so the player can press
        // close again to retry.
        return;
    }
    Close();
}

// An exception skips the rest of the handler, so a failed volume change does not touch the toggle.
// Calls can nest: a slider that switches a toggle on runs that toggle's handler in its own
// wrapper, and a failure there is reported once without stopping the slider's handler. Only
// std::exception and its subclasses are caught.
void SettingsController::reportingStoreErrors(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        platform::Log::debug(std::string("Setting not stored: ") + e.what());
        ToastManager::Instance().ShowToast(e.what());
    }
}

void SettingsController::OnBackButtonPressed() {
    // Goes through the button's handler and not the base class, whose version would close the
    // popup without saving. If there is no close button or it has no handler, the back key does
    // nothing.
    if (CloseButton && CloseButton->OnClick) CloseButton->OnClick();
}
