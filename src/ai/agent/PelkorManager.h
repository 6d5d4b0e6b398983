#pragma once
// Runs the mailbox engine, or the Master level's search on it, on a background worker: a FEN text goes
// in, a move text comes back on the main thread through OnEngineReturnMove.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/mailbox/ChessEngine.h"
#include "ai/master/MasterEngine.h"
#include "platform/base/BackgroundWorker.h"

class PelkorManager {
  public:
    using MoveText = std::optional<std::string>;

    PelkorManager();
    ~PelkorManager();
    PelkorManager(const PelkorManager&) = delete;
    PelkorManager& operator=(const PelkorManager&) = delete;

    std::function<void(const MoveText&)> OnEngineReturnMove;
    std::unique_ptr<mailbox::ChessEngine> e_normal;
    bool init = false;
    std::string fen;
    std::int32_t depth = 0;
    platform::BackgroundWorker backgroundWorker;

    // What the latest request cost, written by the worker before its completion is posted, so it is
    // safe to read from OnEngineReturnMove. No nodes means the move came from the book (or none).
    std::uint64_t lastNodes = 0;
    int lastScore = 0;

    // Master only. The limits of a request: the level's own unless a caller (UCI) changes them; the
    // stop flag is the manager's. masterResult is the latest answer, written as lastNodes is.
    std::unique_ptr<master::MasterEngine> e_master;
    std::unique_ptr<master::MasterEngine> e_probe;
    master::Limits masterLimits = masterLevelLimits();
    master::Result masterResult;
    // The game's earlier positions (FENs, oldest first) for the next request; repetition reads them.
    std::vector<std::string> masterHistory;
    // Under 1 s a move, most moves far less: no new iteration starts after 200 ms, none runs past 800.
    static master::Limits masterLevelLimits();

    // Search depth of a difficulty (clamped to at most 6).
    static std::int32_t depthForDifficulty(int ai_level);

    void InitEngineDifficulty(int ai_level);
    // The mailbox levels' look for a win given away by a winning side's move (made on first use, on the
    // worker; agent::probeSeesTheOtherSideHold).
    master::MasterEngine& drawProbe();
    // The Master level instead: its own search under masterLimits.
    void InitMaster();
    bool isMaster() const { return e_master != nullptr; }
    // One Master search on the worker under these limits, stopped by the manager's stop flag too.
    master::Result SearchMaster(const std::string& _fen, master::Limits limits,
                                const std::vector<std::string>& history);
    // Off for tools that measure the search: the engine then finds no position in its book.
    void setBookEnabled(bool enabled);
    // False, with nothing started, while the worker is busy.
    bool EngineMoveAsync(const std::string& _fen);
    // A request that needs more than a FEN: `work` runs on the worker with the engine and the worker's
    // cancellation test, and its move text arrives through OnEngineReturnMove as usual.
    using Work = std::function<MoveText(PelkorManager&, const mailbox::CancelRequested&)>;
    bool EngineWorkAsync(Work work);
    MoveText EngineMove(const std::string& _fen);
    void CancelThinking();
    // Asks the running request to answer now: the search ends at its next node and the best move found
    // so far (or none) arrives through OnEngineReturnMove as usual.
    void StopThinking();
    bool isBusy() const { return backgroundWorker.IsBusy() || _remoteBusy; }

    // The script of the web page's search worker (it runs SearchService; see SearchRequest.h), where
    // Master searches when the build has remote workers: a search on the page's main thread would
    // freeze it for the whole move.
    static constexpr const char* kSearchWorkerScript = "search-worker.js";
    static constexpr const char* kSearchWorkerFunction = "chess_search";

  private:
    void setupBackgroundWorker();
    bool startRemote(const std::string& fen);
    std::atomic<bool> _masterStop{false};
    std::uint64_t _remoteTicket = 0;
    bool _remoteBusy = false;
};
