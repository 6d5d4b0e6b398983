#pragma once
// The easiest computer level: a fixed-depth alpha-beta search on the rules board itself, with the
// board's own move generation and evaluation. It values every root move, sorts them best first and
// hands the list to a callback on the main thread. One request at a time runs on its worker.
#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <vector>

#include "platform/base/BackgroundWorker.h"
#include "rules/ktBoard.h"

class ktEngine {
  public:
    using Callback = std::function<void(const ktMoveList&)>;

    ktEngine(std::uint8_t searchDepthWeak, std::uint8_t searchDepthStrong);
    ~ktEngine();
    ktEngine(const ktEngine&) = delete;
    ktEngine& operator=(const ktEngine&) = delete;

    bool moveAsWhite = true;
    // Written by the worker at the start of its search as well as by the main thread.
    std::atomic<bool> finished{false};
    std::uint8_t searchDepthWeak = 4;
    std::uint8_t searchDepthStrong = 4;
    std::uint8_t searchDepthEndGame = 4;
    std::int32_t currentBoardValue = 0;
    ktMoveList moves;
    // Belongs to the search from makeMoveASync until the worker has ended.
    std::shared_ptr<ktBoard> _board;
    Callback _callback;
    platform::BackgroundWorker backgroundWorker;

    // Nodes visited by the latest request (tools, benchmarks); counted by the worker.
    std::atomic<std::uint64_t> nodes{0};

    // Besides the debug log, a stream makeMoveASync announces itself on (none by default).
    static std::ostream* standardOutput;

    // Starts a request and returns at once. False, with nothing changed, while the worker is busy
    // (a running or a cancelled request that has not ended yet): the running search owns _board.
    bool makeMoveASync(std::shared_ptr<ktBoard> board, bool moveAsWhiteP, Callback completeCallback);
    // Requests cancellation of a running request; a cancelled request never calls back.
    void CancelThinking();
    bool isBusy() const { return backgroundWorker.IsBusy(); }

    // The positional tables hold one value per square of the standard board; a board of another size
    // would read them out of step. Returns whether they fit the board.
    static bool _verifyValueModifierSizes(const std::vector<std::int8_t>& squares);
    static std::vector<std::int8_t> _populate(std::size_t size, std::int8_t value);
    static void _sortMovesOnBoardValue(ktMoveList& list, bool white);

    // The search itself, on _board; public for tests that drive it without the worker.
    void _startAnalysisBGW();
    std::int32_t _alfaBeta(const ktMovePtr& node, int depth, std::int32_t alpha, std::int32_t beta,
                           bool maximizing);
    // Depth for one root move of a list of rootCount moves.
    int depthFor(const ktSimpleMove& rootMove, std::size_t rootCount) const;

  private:
    void initForMultithreading();
    void setupBackgroundWorker();
    void _analysisComplete();
    bool cancellationRequested() const { return backgroundWorker.CancellationPending(); }

    bool _interrupted = false;  // worker thread only
    bool _cancelled = false;    // main thread only: survives the worker clearing its own flag
};
