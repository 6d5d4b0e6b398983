/*
 * Replaces one toast by the next and gathers write failures into a single message. WriteFailed
 * queues a kind of file and, when the queue was empty, posts tellWriteFailures to the main thread;
 * that call words the text from the queue, shows it and clears the queue. The bits in _told
 * outlive the queue and keep a kind silent until WriteSucceeded clears its bit.
 */
#include "shell/ui/overlays/ToastManager.h"

#include "platform/base/MainThread.h"

namespace {

// The enumerator's position gives its bit: Game is 1, Clock 2, Records 4, Pgn 8 and Settings 16.
unsigned bit(ToastManager::SavedFile file) {
    return 1u << static_cast<unsigned>(file);
}

const char* alone(ToastManager::SavedFile file) {
    switch (file) {
        case ToastManager::SavedFile::Game:
            return "Your game cannot be saved";
        case ToastManager::SavedFile::Clock:
            return "Your game's clock cannot be saved";
        case ToastManager::SavedFile::Records:
            return "Your records cannot be saved";
        case ToastManager::SavedFile::Pgn:
            return "Your game cannot be saved as PGN";
        case ToastManager::SavedFile::Settings:
            return "";  // the store's own words say it, as on the settings screen
    }
    return "";
}

const char* named(ToastManager::SavedFile file) {
    switch (file) {
        case ToastManager::SavedFile::Game:
            return "your game";
        case ToastManager::SavedFile::Clock:
            return "its clock";
        case ToastManager::SavedFile::Records:
            return "your records";
        case ToastManager::SavedFile::Pgn:
            return "the PGN file";
        case ToastManager::SavedFile::Settings:
            return "your settings";
    }
    return "";
}

}  // namespace

ToastManager& ToastManager::Instance() {
    static ToastManager instance;
    return instance;
}

void ToastManager::ShowToast(const std::string& status) {
    if (ToastV2* previous = _lastToast.get()) previous->FastAnimation();
    _lastToast = ToastV2::Show(status);
}

void ToastManager::WriteFailed(SavedFile file, const std::string& reason) {
    if (_told & bit(file)) return;
    _told |= bit(file);
    // Only the failure that finds the queue empty posts the telling, so this test must come before
    // emplace_back; later failures join the same message.
    if (_pending.empty()) platform::MainThread::post([] { ToastManager::Instance().tellWriteFailures(); });
    _pending.emplace_back(file, reason);
}

void ToastManager::WriteSucceeded(SavedFile file) {
    _told &= ~bit(file);
}

void ToastManager::ResetWriteFailures() {
    _told = 0;
    _waits = 0;
    _pending.clear();
}

void ToastManager::tellWriteFailures() {
    if (_pending.empty()) return;
    // The first failure's reason stands for all of them. Game, Clock and Pgn in the queue give
    // "Cannot save your game, its clock and the PGN file", then a colon and that reason.
    const std::string reason = _pending.front().second;
    std::string text;
    if (_pending.size() == 1) {
        text = alone(_pending.front().first);
    } else {
        text = "Cannot save ";
        for (std::size_t i = 0; i < _pending.size(); ++i) {
            if (i > 0) text += i + 1 == _pending.size() ? " and " : ", ";
            text += named(_pending[i].first);
        }
    }
    ShowToast(text.empty() ? reason : reason.empty() ? text : text + ": " + reason);
    // Before the first screen has its canvas (a command line's choice) the toast waits a frame.
    if (!_lastToast.get() && ++_waits < kMaxWaits) {
        platform::MainThread::post([] { ToastManager::Instance().tellWriteFailures(); });
        return;
    }
    _waits = 0;
    _pending.clear();
}
