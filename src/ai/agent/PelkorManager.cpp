/*
 * Owns the chess engines and runs one search request at a time on a background worker, handing the
 * move text to OnEngineReturnMove. One of the Init calls has to come first. A request is either a
 * FEN, searched by EngineMove, or a Work function that drives the engines itself; Master's FEN
 * requests go to the remote worker where there is one. Stop flags are cleared as a local request
 * starts and set by CancelThinking and StopThinking, while lastNodes and lastScore describe the
 * latest request.
 */
#include "ai/agent/PelkorManager.h"

#include <any>
#include <span>

#include "ai/master/SearchRequest.h"
#include "platform/base/Log.h"
#include "platform/base/RemoteWorker.h"

PelkorManager::PelkorManager() {
    setupBackgroundWorker();
}

PelkorManager::~PelkorManager() {
    // The engine notices the worker's flag only between deepening steps; the abort stops it at its
    // next node so that the worker's destructor does not wait for a whole step.
    backgroundWorker.CancelAsync();
    if (e_normal) e_normal->AbortMove();
    _masterStop.store(true);
    // The remote callback captures this, so a pending call must not outlive the manager.
    if (_remoteTicket) platform::RemoteWorker::shared(kSearchWorkerScript).drop(_remoteTicket);
}

void PelkorManager::setupBackgroundWorker() {
    backgroundWorker.WorkerSupportsCancellation = true;
    backgroundWorker.DoWork = [this](platform::BackgroundWorker::DoWorkArgs& args) {
        // The pointer form of any_cast gives null for another type, so a FEN request falls through
        // to EngineMove; the cast there throws on anything but a std::string.
        if (const auto* work = std::any_cast<Work>(&args.argument)) {
            const std::uint64_t before = e_normal ? e_normal->nodes : 0;
            args.result = init ? (*work)(*this, [this] { return backgroundWorker.CancellationPending(); }) : MoveText{};
            // The mailbox engine's counter runs on, so the difference covers every search of the
            // request; for Master the figures are those of the last SearchMaster call alone.
            lastNodes = e_master ? masterResult.nodes : e_normal ? e_normal->nodes - before : 0;
            lastScore = e_master ? masterResult.score : e_normal ? e_normal->LastScore() : 0;
            return;
        }
        args.result = EngineMove(std::any_cast<std::string>(args.argument));
    };
    backgroundWorker.RunWorkerCompleted = [this](const platform::BackgroundWorker::CompletedArgs& done) {
        MoveText text;
        // A result that holds no MoveText is still reported, as no move.
        if (const auto* value = std::any_cast<MoveText>(&done.result)) text = *value;
        if (OnEngineReturnMove) OnEngineReturnMove(text);
    };
}

std::int32_t PelkorManager::depthForDifficulty(int ai_level) {
    // Levels above 6 count as 6 and those below 4 get one ply: 9 gives depth 5, 3 gives depth 1.
    if (ai_level > 6) ai_level = 6;
    switch (ai_level) {
        case 4:
            return 2;
        case 5:
            return 4;
        case 6:
            return 5;
        default:
            return 1;
    }
}

void PelkorManager::InitEngineDifficulty(int ai_level) {
    if (ai_level > 6) ai_level = 6;
    mailbox::ChessEngine::MAX_PLY = 32;
    mailbox::ChessEngine::MAX_MOV = 1280;
    e_normal = std::make_unique<mailbox::ChessEngine>();
    platform::Log::debug("ai_level " + std::to_string(ai_level));
    depth = depthForDifficulty(ai_level);
    init = true;
}

// Built on first use and kept for later requests; being separate from e_master, its searches leave
// masterResult alone.
master::MasterEngine& PelkorManager::drawProbe() {
    if (!e_probe) e_probe = std::make_unique<master::MasterEngine>();
    return *e_probe;
}

master::Limits PelkorManager::masterLevelLimits() {
    master::Limits l;
    l.timeMs = 800;
    l.softTimeMs = 200;
    return l;
}

void PelkorManager::InitMaster() {
    platform::Log::debug("ai_level master");
    // From here on e_master takes precedence over e_normal in EngineMove and in the worker's
    // figures.
    e_master = std::make_unique<master::MasterEngine>();
    init = true;
}

void PelkorManager::setBookEnabled(bool enabled) {
    // Master reads this at its next search, since each search copies masterLimits; the mailbox
    // engine has its book swapped on the spot.
    masterLimits.useBook = enabled;
    if (!e_normal) return;
    e_normal->oBook = enabled ? mailbox::OBookMem() : mailbox::OBookMem({}, {}, 0);
}

bool PelkorManager::EngineMoveAsync(const std::string& _fen) {
    if (isBusy()) return false;
    if (e_master && platform::RemoteWorker::available()) return startRemote(_fen);
    // The worker is idle, so the engine is not searching: a stop meant for the previous request goes.
    if (e_normal) e_normal->ClearStop();
    _masterStop.store(false);
    return backgroundWorker.RunWorkerAsync(_fen);
}

// Needs InitMaster first, as e_master is used unchecked. The limits come by value, so the stop
// flag is attached to this call's copy only.
master::Result PelkorManager::SearchMaster(const std::string& _fen, master::Limits limits,
                                           const std::vector<std::string>& history) {
    fen = _fen;
    limits.stop = &_masterStop;
    masterResult = e_master->search(fen, limits, history);
    return masterResult;
}

// Work runs on the local worker even where a remote one is available, because it calls back into
// this object.
bool PelkorManager::EngineWorkAsync(Work work) {
    if (isBusy()) return false;
    if (e_normal) e_normal->ClearStop();
    _masterStop.store(false);
    return backgroundWorker.RunWorkerAsync(std::move(work));
}

PelkorManager::MoveText PelkorManager::EngineMove(const std::string& _fen) {
    lastNodes = 0;
    lastScore = 0;
    if (init && e_master) {
        fen = _fen;
        master::Limits limits = masterLimits;
        limits.stop = &_masterStop;
        masterResult = e_master->search(fen, limits, masterHistory);
        lastNodes = masterResult.nodes;
        lastScore = masterResult.score;
        return masterResult.move;
    }
    if (!init || !e_normal) return std::nullopt;
    fen = _fen;
    // Nodes are counted by difference: 5000 before and 12000 after report 7000.
    const std::uint64_t before = e_normal->nodes;
    MoveText text = e_normal->GetNextMove(fen, std::nullopt, depth,
                                          [this] { return backgroundWorker.CancellationPending(); });
    lastNodes = e_normal->nodes - before;
    lastScore = e_normal->LastScore();
    return text;
}

bool PelkorManager::startRemote(const std::string& _fen) {
    fen = _fen;
    lastNodes = 0;
    lastScore = 0;
    master::SearchRequest request;
    request.fen = fen;
    request.history = masterHistory;
    request.limits = masterLimits;
    _remoteBusy = true;
    _remoteTicket = platform::RemoteWorker::shared(kSearchWorkerScript)
                        .call(kSearchWorkerFunction, master::encodeRequest(request),
                              [this](const std::optional<std::string>& answer) {
                                  // Cleared before OnEngineReturnMove runs, so its handler no
                                  // longer finds this request pending.
                                  _remoteBusy = false;
                                  _remoteTicket = 0;
                                  // A missing answer and one that does not decode both become a
                                  // default Result, and the callback still runs.
                                  masterResult = answer ? master::decodeResult(*answer).value_or(master::Result{})
                                                        : master::Result{};
                                  lastNodes = masterResult.nodes;
                                  lastScore = masterResult.score;
                                  if (OnEngineReturnMove) OnEngineReturnMove(masterResult.move);
                              });
    return true;
}

void PelkorManager::CancelThinking() {
    if (_remoteBusy) {
        // The worker cannot be interrupted; its answer is dropped and the next request waits behind it.
        platform::RemoteWorker::shared(kSearchWorkerScript).drop(_remoteTicket);
        // Zeroed so that the destructor does not drop the same ticket again.
        _remoteTicket = 0;
        _remoteBusy = false;
        return;
    }
    if (!backgroundWorker.IsBusy()) return;
    backgroundWorker.CancelAsync();
    // Its answer is dropped either way, so there is no need to finish the deepening step.
    if (e_normal) e_normal->AbortMove();
    _masterStop.store(true);
}

// Unlike CancelThinking, this leaves the worker's cancellation flag unset, so decide does not
// return empty-handed and the request still delivers a move.
void PelkorManager::StopThinking() {
    if (backgroundWorker.IsBusy() && e_normal) e_normal->StopMove();
    if (backgroundWorker.IsBusy()) _masterStop.store(true);
}
