#pragma once
// A data folder and preference store of the test's own, set before the app so that everything it
// opens uses them, and the game's singletons and start-up switches reset around the test.
#include <cstdlib>

#include "shell/app/GameController.h"
#include "platform/storage/PreferenceStore.h"
#include "session/saved/ChessProgressUtils.h"
#include "shell/ui/dialogs/DialogManager.h"
#include "shell/ui/overlays/ToastManager.h"
#include "support/TempDir.h"

namespace test_support {

struct GameStore {
    TempDir dir;
    GameStore() {
        ::setenv("CHESS_DATA_DIR", dir.path().c_str(), 1);
        platform::PreferenceStore::resetShared(dir.file("prefs.json"));
        ChessProgressUtils::DataPath = dir.path();
        GameController::DestroyInstance();
        DialogManager::DestroyInstance();
        ToastManager::Instance().ResetWriteFailures();
    }
    ~GameStore() {
        GameController::DestroyInstance();
        DialogManager::DestroyInstance();
    }
    platform::PreferenceStore& prefs() { return platform::PreferenceStore::shared(); }
};

}  // namespace test_support
