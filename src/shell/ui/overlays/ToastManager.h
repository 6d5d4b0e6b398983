#pragma once
// Shows toasts one after another: a new toast hurries the previous one away. Also tells the player of
// files that could not be written.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "shell/ui/overlays/ToastV2.h"

class ToastManager {
  public:
    static ToastManager& Instance();

    engine::Ref<ToastV2> _lastToast;  // empty once that toast has destroyed itself

    void ShowToast(const std::string& status);

    // The player's files a write can fail for.
    enum class SavedFile { Game, Clock, Records, Pgn, Settings };
    // A refused write, told once for each kind of file until a write of it succeeds again. Kinds that
    // fail in the same frame share one toast that names them all (shown when the frame's posted work
    // runs). `reason` is the system's or the store's words.
    void WriteFailed(SavedFile file, const std::string& reason);
    void WriteSucceeded(SavedFile file);
    // Forgets what was told (a new run, a test).
    void ResetWriteFailures();

    // The band of heights (bottom, top, in canvas units: origin at the centre, y up) a toast must not
    // cross, such as a window's rows; none when nothing needs keeping clear. Set by the screen that
    // shows such a window.
    std::function<std::optional<std::pair<float, float>>()> keepClear;

  private:
    void tellWriteFailures();
    static constexpr int kMaxWaits = 600;
    unsigned _told = 0;  // a bit per SavedFile
    int _waits = 0;      // frames the pending toast has waited for a canvas
    std::vector<std::pair<SavedFile, std::string>> _pending;
};
