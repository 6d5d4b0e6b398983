#pragma once
// The one object through which a game gets the computer's moves. Level 0 searches a copy of the rules
// board with ktEngine; the other levels (level 4, Master, with its own search) ask the mailbox engine
// through PelkorManager and turn its move
// text back into a move of the rules board. Everything here runs on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/agent/MoveChoice.h"
#include "ai/agent/PelkorManager.h"
#include "ai/kt_engine/ktEngine.h"
#include "rules/ktBoard.h"

class AIAgent {
  public:
    // The level above the four of the mailbox and rules engines: Master's own search.
    static constexpr int kMasterLevel = 4;

    using OnFinishSolving = std::function<void(const ktMovePtr&)>;

    explicit AIAgent(int level);
    ~AIAgent();
    AIAgent(const AIAgent&) = delete;
    AIAgent& operator=(const AIAgent&) = delete;

    ktBoard* _board = nullptr;  // borrowed: the game's board of the latest request
    std::unique_ptr<ktEngine> _aiEasy;
    std::unique_ptr<PelkorManager> _aiAdvance;
    OnFinishSolving _onFinishSolvingAction;
    std::int32_t _aiLevel = 0;

    // The game so far: its start position (empty for the standard start) and the moves played since,
    // so that repetitions count. Requests whose board is not the position these moves reach count the
    // board's position alone.
    void setHistory(const std::string& startFen, const ktMoveList& moves);
    // How often the position of board has occurred, by the history (1 for a position it does not reach).
    int timesSeen(const ktBoard& board) const;
    int historyPlies() const { return static_cast<int>(_historyTexts.size()); }

    // Starts a request for the side to move on board and returns at once; onFinishSolving receives
    // the chosen move on the main thread, unless the request is cancelled first. The limits bound the
    // mailbox levels' search (UCI's go); the easiest level takes only their searchMoves.
    void Solve(ktBoard& board, OnFinishSolving onFinishSolving, agent::Limits limits = {});
    // What the search behind the latest answer found (read in onFinishSolving).
    const agent::Report& lastReport() const { return _lastReport; }
    void CancelSolving();
    // Asks the running request to answer at once. The mailbox levels end their search at its next node
    // and call back with the best move found so far (the first legal move when none is known yet). The
    // easiest level keeps no partial answer: its request is cancelled. Returns whether a callback is
    // still to come.
    bool HurrySolving();
    void onAIAdvanceFinishSolving(const std::optional<std::string>& moveText);

    // The strict legal move of board's side to move that a move text names, or null.
    static ktMovePtr _moveFromText(ktBoard& board, const std::string& moveText);

    // Tools and benchmarks: skip the mailbox engine's opening book.
    void setBookEnabled(bool enabled);
    // True while the latest request has neither answered nor ended without a move.
    bool isSolving() const {
        return _solving && ((_aiEasy && _aiEasy->isBusy()) || (_aiAdvance && _aiAdvance->isBusy()));
    }

    // True when no engine, a retired one included, still works: every completion has run.
    bool isIdle() const {
        auto idle = [](const auto& e) { return !e || !e->isBusy(); };
        for (const auto& e : _retiredEasy)
            if (!idle(e)) return false;
        for (const auto& e : _retiredAdvance)
            if (!idle(e)) return false;
        return idle(_aiEasy) && idle(_aiAdvance);
    }

  private:
    void createEngine();
    void retireBusyEngine();
    void pruneRetired();
    void answer(const ktMovePtr& move);

    agent::PositionCounts countsFor(const ktBoard& board) const;

    // The history's replay: its start, the texts of its moves, the key after each ply (entry 0: start).
    std::string _historyStart;
    std::vector<std::string> _historyTexts;
    std::vector<rules::PositionKey> _historyKeys;
    std::unique_ptr<ktBoard> _historyBoard;
    agent::Report _lastReport;
    agent::Limits _limits;

    // Each request gets a number; answers carrying an older number belong to cancelled requests.
    std::uint64_t _request = 0;
    bool _solving = false;
    bool _bookEnabled = true;
    // Engines still ending a cancelled request. A new request gets a fresh engine instead of
    // waiting for them; they are dropped once their worker is idle.
    std::vector<std::unique_ptr<ktEngine>> _retiredEasy;
    std::vector<std::unique_ptr<PelkorManager>> _retiredAdvance;
};
