#include "ai/agent/AIAgent.h"

#include <algorithm>
#include <cctype>

#include "platform/base/Log.h"
#include "rules/ktCoordinateMoves.h"
#include "rules/ktDrawRules.h"

namespace {

// The FENs of the positions before the board's current one, back to the last capture or pawn move (no
// earlier one can come back), oldest first.
std::vector<std::string> earlierPositions(const ktBoard& board) {
    const int plies = rules::pliesSinceCaptureOrPawnMove(board);
    auto b = board.duplicate();
    std::vector<std::string> out;
    for (int i = 0; i < plies && !b->moves.empty(); ++i) {
        b->revert();
        out.push_back(b->boardToFEN());
    }
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace

AIAgent::AIAgent(int level) : _aiLevel(level) {
    createEngine();
}

AIAgent::~AIAgent() = default;

void AIAgent::createEngine() {
    if (_aiLevel == 0) {
        _aiEasy = std::make_unique<ktEngine>(2, 3);
    } else {
        _aiAdvance = std::make_unique<PelkorManager>();
        if (_aiLevel == kMasterLevel) {
            _aiAdvance->InitMaster();
        } else {
            _aiAdvance->InitEngineDifficulty(_aiLevel + 2);
        }
        if (!_bookEnabled) _aiAdvance->setBookEnabled(false);
    }
}

void AIAgent::setBookEnabled(bool enabled) {
    _bookEnabled = enabled;
    if (_aiAdvance) _aiAdvance->setBookEnabled(enabled);
}

void AIAgent::retireBusyEngine() {
    if (_aiEasy && _aiEasy->isBusy()) {
        _retiredEasy.push_back(std::move(_aiEasy));
        createEngine();
    } else if (_aiAdvance && _aiAdvance->isBusy()) {
        _aiAdvance->OnEngineReturnMove = nullptr;
        _retiredAdvance.push_back(std::move(_aiAdvance));
        createEngine();
    }
}

void AIAgent::pruneRetired() {
    std::erase_if(_retiredEasy, [](const auto& e) { return !e->isBusy(); });
    std::erase_if(_retiredAdvance, [](const auto& e) { return !e->isBusy(); });
}

void AIAgent::Solve(ktBoard& board, OnFinishSolving onFinishSolving) {
    pruneRetired();
    // A request still running here was cancelled (or is being replaced): its worker refuses a new run.
    if ((_aiEasy && _aiEasy->isBusy()) || (_aiAdvance && _aiAdvance->isBusy())) {
        CancelSolving();
        retireBusyEngine();
    }
    _board = &board;
    _onFinishSolvingAction = std::move(onFinishSolving);
    const std::uint64_t request = ++_request;
    _solving = true;
    if (_aiEasy) {
        std::shared_ptr<ktBoard> copy = board.duplicate();
        copy->promotionToAny = board.promotionToAny;
        _aiEasy->makeMoveASync(std::move(copy), board.whiteTurnToMove(),
                               [this, request](const ktMoveList& list) {
                                   if (request != _request || list.empty()) return;
                                   answer(list.front());
                               });
    } else if (_aiAdvance) {
        _aiAdvance->OnEngineReturnMove = [this, request](const std::optional<std::string>& text) {
            if (request != _request) return;
            onAIAdvanceFinishSolving(text);
        };
        if (_aiAdvance->isMaster()) _aiAdvance->masterHistory = earlierPositions(board);
        _aiAdvance->EngineMoveAsync(board.boardToFEN());
    }
}

void AIAgent::CancelSolving() {
    if (_aiEasy) _aiEasy->CancelThinking();
    if (_aiAdvance) _aiAdvance->CancelThinking();
    if (_solving) {
        // Whatever the cancelled request still delivers carries the old number.
        ++_request;
        _solving = false;
    }
}

bool AIAgent::HurrySolving() {
    if (!_solving) return false;
    if (_aiAdvance) {
        _aiAdvance->StopThinking();
        return true;
    }
    CancelSolving();
    return false;
}

ktMovePtr AIAgent::_moveFromText(ktBoard& board, const std::string& moveText) {
    // Chess GUIs may send the promotion letter in upper case; the square names must be exact.
    std::string text = moveText;
    if (text.size() == 5) text[4] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[4])));
    const std::optional<rules::CoordinateMove> read = rules::readCoordinateMove(text);
    if (!read) return nullptr;
    const bool white = board.whiteTurnToMove();
    ktMoveList candidates;
    for (const auto& m : board.findStrictLegalMoves(white))
        if (m->from == read->from && m->to == read->to) candidates.push_back(m);
    if (candidates.empty()) return nullptr;
    // Without promotion choices the board makes a queen whatever the letter says.
    if (candidates.size() == 1) return candidates.front();
    const rules::PieceCode wanted = rules::pieceOf(read->promotion, white);
    for (const auto& m : candidates)
        if (m->promotionTo == wanted) return m;
    return nullptr;
}

void AIAgent::onAIAdvanceFinishSolving(const std::optional<std::string>& moveText) {
    if (!_board) return;
    ktMovePtr move = moveText ? _moveFromText(*_board, *moveText) : nullptr;
    if (!move) {
        // The engines do not agree on every rule (the mailbox engine may take en passant a pawn that
        // gives check, or castle long past an attacked b1); the computer must still move while it can.
        const ktMoveList legal = _board->findStrictLegalMoves(_board->whiteTurnToMove());
        if (legal.empty()) {
            _solving = false;
            return;
        }
        move = legal.front();
        platform::Log::debug("engine move " + moveText.value_or("none") + " matches no legal move; playing " +
                             _board->SquareNames[move->from] + _board->SquareNames[move->to]);
    }
    answer(move);
}

void AIAgent::answer(const ktMovePtr& move) {
    _solving = false;
    if (!_onFinishSolvingAction) return;
    // The callback may start the next request, which replaces the stored one.
    const OnFinishSolving callback = _onFinishSolvingAction;
    callback(move);
}
