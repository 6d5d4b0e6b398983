#include "ai/agent/MoveChoice.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "ai/agent/PelkorManager.h"
#include "ai/master/MasterEngine.h"
#include "platform/base/Log.h"
#include "rules/ktCoordinateMoves.h"
#include "rules/ktDrawRules.h"

namespace agent {

namespace {

int pointsOf(rules::PieceCode code) {
    switch (rules::pieceType(code)) {
        case rules::kPawn:
            return 1;
        case rules::kKnight:
        case rules::kBishop:
            return 3;
        case rules::kRook:
            return 5;
        case rules::kQueen:
            return 9;
        default:
            return 0;
    }
}

// The mailbox engine's move for a coordinate text, promotion included.
mailbox::Move engineMove(const std::string& text) {
    mailbox::Move m = mailbox::Move::ParseRegularCAN(text);
    if (text.size() == 5) {
        static constexpr std::string_view letters = "nbrq";
        const auto at = letters.find(static_cast<char>(std::tolower(static_cast<unsigned char>(text[4]))));
        if (at != std::string_view::npos) m.promote = static_cast<std::uint8_t>(at + 1);
    }
    return m;
}

// Whether a root move's text is one of UCI's searchmoves; a text without a promotion letter stands for
// every promotion of its pawn move.
bool listed(const std::vector<std::string>& searchMoves, const std::string& text) {
    return std::any_of(searchMoves.begin(), searchMoves.end(), [&](const std::string& s) {
        if (s.size() < 4 || s.compare(0, 4, text, 0, 4) != 0) return false;
        if (s.size() == 4 || text.size() == 4) return true;
        return std::tolower(static_cast<unsigned char>(s[4])) == text[4];
    });
}

// A root move that would make a position occur the third time, as the engine's repetition input.
std::optional<std::string> repetitionMove(ktBoard& board, const ktMoveList& legal, const PositionCounts& seen) {
    if (std::none_of(seen.begin(), seen.end(), [](const auto& e) { return e.second >= 2; })) return std::nullopt;
    for (const auto& m : legal) {
        board.move(m);
        const auto it = seen.find(positionKey(board));
        board.revert();
        if (it != seen.end() && it->second >= 2) return rules::coordinateText(*m);
    }
    return std::nullopt;
}

std::vector<std::string> texts(const std::vector<mailbox::Move>& line) {
    std::vector<std::string> out;
    for (const auto& m : line)
        if (const auto t = m.ToString()) out.push_back(*t);
    return out;
}

}  // namespace

rules::PositionKey positionKey(const ktBoard& board) {
    // It asks for the legal moves after a double step only and leaves the board as it was.
    return rules::positionKeyOf(const_cast<ktBoard&>(board));
}

int materialLead(const ktBoard& board, bool white) {
    int lead = 0;
    for (const auto code : board.squares)
        if (code != rules::kEmpty) lead += rules::isWhite(code) == white ? pointsOf(code) : -pointsOf(code);
    return lead;
}

bool bareKingOrMinor(const ktBoard& board, bool white) {
    int minors = 0;
    for (const auto code : board.squares) {
        if (code == rules::kEmpty || rules::isWhite(code) != white) continue;
        const auto type = rules::pieceType(code);
        if (type == rules::kKnight || type == rules::kBishop) {
            ++minors;
        } else if (type != rules::kKing) {
            return false;
        }
    }
    return minors <= 1;
}

namespace {

// The placement and the side to move as a number: most positions of a search are told apart from those
// seen without making their whole key (which asks for the legal moves after a double step).
template <typename Squares>
std::uint64_t placementHash(const Squares& squares, bool whiteToMove) {
    std::uint64_t h = whiteToMove ? 1469598103934665603ULL : 1099511628211ULL;
    for (const auto code : squares) h = (h ^ static_cast<std::uint8_t>(code)) * 1099511628211ULL;
    return h;
}

// Whether the side behind can force a draw from the board's position, looked for a few checks deep:
// a move of its own that brings a position the third time, takes what leaves no one the material to
// mate, or stalemates; or a check after which every answer of the side ahead draws, by one of these or
// by coming back to a position of the line (a cycle the checking side can go round again). A bounded
// number of moves is tried; a search that runs out proves nothing.
class ForcedDraw {
  public:
    ForcedDraw(ktBoard& board, const PositionCounts& seen, bool aheadIsWhite)
        : _board(board), _seen(seen), _ahead(aheadIsWhite) {
        for (const auto& [key, times] : seen)
            if (times >= 2) _twice.insert(placementHash(key.squares, key.whiteToMove));
    }

    // The side behind to move; the current position is the line's first.
    bool behindDraws(int checks) {
        enterLine();
        const bool draws = behindToMove(checks);
        _line.pop_back();
        return draws;
    }

  private:
    struct Step {
        std::uint64_t hash;
        rules::PositionKey key;
    };

    void enterLine() {
        _line.push_back({placementHash(_board.squares, _board.whiteTurnToMove()), positionKey(_board)});
    }

    // The side behind has just moved or the side ahead has; true when the position reached is a draw
    // already: a third time, a cycle of the line, or a capture that leaves too little to mate.
    bool drawnAtOnce(const ktMovePtr& moved) {
        if (moved->capturedType != 0) return rules::insufficientMaterial(_board.squares);
        const std::uint64_t hash = placementHash(_board.squares, _board.whiteTurnToMove());
        const bool twice = _twice.count(hash) > 0;
        const bool inLine = std::any_of(_line.begin(), _line.end(), [&](const Step& s) { return s.hash == hash; });
        if (!twice && !inLine) return false;
        const rules::PositionKey key = positionKey(_board);
        if (twice) {
            const auto at = _seen.find(key);
            if (at != _seen.end() && at->second >= 2) return true;
        }
        return std::any_of(_line.begin(), _line.end(), [&](const Step& s) { return s.key == key; });
    }

    bool spent() { return ++_tried > kMovesTried; }

    bool behindToMove(int checks) {
        const ktMoveList replies = _board.findStrictLegalMoves(!_ahead);
        if (replies.empty()) return !_board.isChecked(!_ahead);
        for (const auto& reply : replies) {
            if (spent()) return false;
            _board.move(reply);
            bool draws = drawnAtOnce(reply);
            if (!draws && checks > 0 && _board.isChecked(_ahead)) {
                enterLine();
                draws = everyAnswerDraws(checks - 1);
                _line.pop_back();
            }
            _board.revert();
            if (draws) return true;
        }
        return false;
    }

    // The side ahead in check: true when none of its answers gets away from the draw. Mated is no draw.
    bool everyAnswerDraws(int checks) {
        const ktMoveList answers = _board.findStrictLegalMoves(_ahead);
        if (answers.empty()) return false;
        for (const auto& answer : answers) {
            if (spent()) return false;
            _board.move(answer);
            bool draws = drawnAtOnce(answer);
            if (!draws) {
                enterLine();
                draws = behindToMove(checks);
                _line.pop_back();
            }
            _board.revert();
            if (!draws) return false;
        }
        return true;
    }

    // Enough for a queen's or rook's checks to come round (two or three checks) in most positions, at
    // a few milliseconds at most.
    static constexpr int kMovesTried = 1500;

    ktBoard& _board;
    const PositionCounts& _seen;
    const bool _ahead;
    std::unordered_set<std::uint64_t> _twice;  // positions seen twice: a third time draws
    std::vector<Step> _line;
    int _tried = 0;
};

}  // namespace

bool drawsTheGame(ktBoard& board, const ktMovePtr& move, const PositionCounts& seen) {
    const bool white = board.whiteTurnToMove();
    board.move(move);
    // A position seen before counts already: from there the other side may bring one back a third time.
    const bool draws = rules::insufficientMaterial(board.squares) || seen.count(positionKey(board)) > 0 ||
                       ForcedDraw(board, seen, white).behindDraws(kChecksSeen);
    board.revert();
    return draws;
}

bool capturesIntoDeadDraw(ktBoard& board, const ktMovePtr& move) {
    const bool white = board.whiteTurnToMove();
    board.move(move);
    // The move's capture is known once it is made.
    const bool dead = move->capturedType != 0 && rules::insufficientMaterial(board.squares) &&
                      materialLead(board, white) >= kWinningLead;
    board.revert();
    return dead;
}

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

bool probeSeesTheOtherSideHold(master::MasterEngine& probe, ktBoard& board, const ktMovePtr& move,
                               const std::vector<std::string>& earlier) {
    const std::string before = board.boardToFEN();
    board.move(move);
    const std::string fen = board.boardToFEN();
    const bool reset = rules::pliesSinceCaptureOrPawnMove(board) == 0;
    board.revert();
    std::vector<std::string> history;
    if (!reset) {
        history = earlier;
        history.push_back(before);
    }
    master::Limits limits;
    limits.depth = kProbeDepth;
    limits.nodes = kProbeNodes;
    limits.useBook = false;
    const master::Result r = probe.search(fen, limits, history);
    // A draw by rule scores exactly nothing; a score at or above it, the side behind's, says the win is
    // gone, by a draw or by worse. A line it did not finish proves nothing.
    return r.move && r.depth >= 3 && r.score >= 0;
}

ktMovePtr moveFromText(ktBoard& board, const std::string& moveText) {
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

std::optional<int> mateIn(int score) {
    if (score > 9000) return (10000 - score + 1) / 2;
    if (score < -9000) return -((10000 + score) / 2);
    return std::nullopt;
}

Choice decide(Job& job, const Searcher& search, const mailbox::CancelRequested& cancel) {
    ktBoard& board = *job.board;
    const bool white = board.whiteTurnToMove();
    const ktMoveList legal = board.findStrictLegalMoves(white);
    if (legal.empty()) return {};

    SearchCall call;
    // UCI's searchmoves: the legal moves it does not list are left out; a list naming none limits nothing.
    if (!job.limits.searchMoves.empty()) {
        for (const auto& m : legal) {
            const std::string text = rules::coordinateText(*m);
            if (!listed(job.limits.searchMoves, text)) call.excluded.push_back(text);
        }
        if (call.excluded.size() == legal.size()) call.excluded.clear();
    }
    // Ahead by the material, or by the first search's score: a piece about to fall counts already.
    bool winning = materialLead(board, white) >= kWinningLead;

    Choice out;
    std::optional<Choice> drawing;  // a move that draws a won game, kept in case nothing else keeps the lead
    std::uint64_t nodes = 0;
    int probes = job.probe ? kProbesPerRequest : 0;
    // The game's earlier positions, read on the first probe only: most requests never probe.
    std::optional<std::vector<std::string>> earlier;
    const auto otherSideHolds = [&](const ktMovePtr& m) {
        if (!earlier) earlier = earlierPositions(board);
        return probeSeesTheOtherSideHold(job.probe(), board, m, *earlier);
    };
    for (std::size_t attempt = 0; attempt <= legal.size() + 4; ++attempt) {
        Report report;
        const std::optional<std::string> text = search(call, report);
        nodes += report.nodes;
        report.nodes = nodes;
        call.exhausted = true;
        if (cancel && cancel()) return {};
        if (!text) break;
        if (report.book) report.pv = {*text};
        const ktMovePtr move = moveFromText(board, *text);
        if (!move) {
            platform::Log::debug("engine move " + *text + " is not legal on the rules board; searching again without it");
            call.excluded.push_back(*text);
            continue;
        }
        // The engine scores a capture into a dead draw by the material it takes.
        if (!drawing && !winning && !report.book && report.score >= kWinningScore && !capturesIntoDeadDraw(board, move))
            winning = true;
        // Short of a winning lead, the capture that draws is worth nothing: anything above it is better.
        if (drawing && !report.book && report.score < (winning ? kLeadKeptScore : 1)) break;
        const auto drawsHere = [&](const ktMovePtr& m) {
            return winning ? drawsTheGame(board, m, job.seen) : capturesIntoDeadDraw(board, m);
        };
        const bool draws = drawsHere(move) || (winning && probes-- > 0 && otherSideHolds(move));
        if (draws) {
            if (!drawing) {
                drawing = Choice{text, report};
                // Every other move that would draw is left out at once: one search more, not one a move.
                const std::string chosen = rules::coordinateText(*move);
                for (const auto& m : legal) {
                    const std::string other = rules::coordinateText(*m);
                    if (other != chosen && std::find(call.excluded.begin(), call.excluded.end(), other) == call.excluded.end() &&
                        drawsHere(m))
                        call.excluded.push_back(other);
                }
            }
            call.excluded.push_back(*text);
            continue;
        }
        out.move = rules::coordinateText(*move);
        out.report = report;
        return out;
    }
    if (drawing) return *drawing;
    // Stopped before the first step ended, or every move refused: the side must still move.
    ktMovePtr fallback = legal.front();
    for (const auto& m : legal)
        if (job.limits.searchMoves.empty() || listed(job.limits.searchMoves, rules::coordinateText(*m))) {
            fallback = m;
            break;
        }
    platform::Log::debug("no engine move for " + board.boardToFEN() + "; playing " + rules::coordinateText(*fallback));
    out.move = rules::coordinateText(*fallback);
    out.report.nodes = nodes;
    out.report.pv = {*out.move};
    return out;
}

Choice choose(mailbox::ChessEngine& engine, Job& job, const mailbox::CancelRequested& cancel) {
    ktBoard& board = *job.board;
    const bool white = board.whiteTurnToMove();
    const std::string fen = board.boardToFEN();
    const bool deep = job.bareKingDepth > 0 && bareKingOrMinor(board, !white);
    const int depth = job.limits.depth > 0 ? job.limits.depth : deep ? job.bareKingDepth : job.depth;
    const std::uint64_t budget = job.limits.nodes > 0 ? job.limits.nodes : deep ? kBareKingNodes : 0;
    const auto time = job.limits.time ? job.limits.time : deep ? std::optional(kBareKingTime) : std::nullopt;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    if (time) deadline = std::chrono::steady_clock::now() + *time;
    const std::optional<std::string> repetition =
        repetitionMove(board, board.findStrictLegalMoves(white), job.seen);
    engine.mopUp = true;
    std::uint64_t used = 0;
    // A request bounded by nodes or time (UCI's go) gets no search beyond what it asked for.
    if (job.limits.nodes > 0 || job.limits.time) job.probe = nullptr;

    Choice choice = decide(
        job,
        [&](const SearchCall& call, Report& report) -> std::optional<std::string> {
            engine.excludedRootMoves.clear();
            for (const auto& text : call.excluded) {
                const mailbox::Move m = engineMove(text);
                engine.excludedRootMoves.push_back(m);
                // A promotion named without its piece stands for all four.
                if (text.size() == 4)
                    for (std::uint8_t p = 1; p <= 4; ++p) engine.excludedRootMoves.push_back({m.from, m.to, p, 0});
            }
            // A search again after the bounds ran out looks only as deep as the level itself does.
            const bool limited = !call.exhausted || !((budget > 0 && used >= budget) ||
                                                      (deadline && std::chrono::steady_clock::now() >= *deadline));
            engine.nodeLimit = limited && budget > 0 ? budget - used : 0;
            if (limited) {
                engine.deadline = deadline;
            } else {
                engine.deadline.reset();
            }
            const std::uint64_t before = engine.nodes;
            const auto text = engine.GetNextMove(fen, repetition, limited ? depth : std::min(depth, job.depth), cancel);
            used += engine.nodes - before;
            report.book = engine.nodes == before;
            report.depth = engine.LastDepth();
            report.score = engine.LastScore();
            report.mate = mateIn(report.score);
            report.nodes = engine.nodes - before;
            report.pv = texts(engine.PrincipalVariation());
            return text;
        },
        cancel);
    engine.deadline.reset();
    engine.nodeLimit = 0;
    engine.excludedRootMoves.clear();
    return choice;
}

Choice chooseMaster(PelkorManager& manager, Job& job, const mailbox::CancelRequested& cancel) {
    const std::string fen = job.board->boardToFEN();
    return decide(
        job,
        [&](const SearchCall& call, Report& report) -> std::optional<std::string> {
            master::Limits limits = manager.masterLimits;
            if (job.limits.depth > 0) limits.depth = job.limits.depth;
            if (job.limits.nodes > 0) limits.nodes = job.limits.nodes;
            if (job.limits.time) {
                limits.timeMs = job.limits.time->count();
                limits.softTimeMs = limits.timeMs / 2;
            }
            // A search again looks a little way only: the first one has used the request's time.
            if (call.exhausted) {
                limits.depth = std::min(limits.depth, 4);
                limits.nodes = 0;
                limits.timeMs = limits.softTimeMs = 0;
            }
            for (const auto& text : call.excluded) {
                limits.excludedRootMoves.push_back(text);
                if (text.size() == 4)
                    for (const char* p : {"q", "r", "b", "n"}) limits.excludedRootMoves.push_back(text + p);
            }
            const master::Result r = manager.SearchMaster(fen, limits, job.earlier);
            report.book = r.fromBook;
            report.depth = r.depth;
            report.score = r.score;
            report.mate = r.mate;
            report.nodes = r.nodes;
            report.pv = r.pv;
            return r.move;
        },
        cancel);
}

ktMovePtr chooseFromList(const ktBoard& board, const ktMoveList& valued, const PositionCounts& seen) {
    if (valued.empty()) return nullptr;
    const bool white = board.whiteTurnToMove();
    if (materialLead(board, white) < kWinningLead) return valued.front();
    // The game's own board is not touched: the moves are tried on a copy.
    const std::unique_ptr<ktBoard> copy = board.duplicate();
    copy->promotionToAny = board.promotionToAny;
    const int sign = white ? 1 : -1;
    for (const auto& m : valued) {
        // Values are thousandths of a pawn.
        if (m->val * sign / 10 < kLeadKeptScore) break;
        const ktMovePtr same = moveFromText(*copy, rules::coordinateText(*m));
        if (same && !drawsTheGame(*copy, same, seen)) return m;
    }
    return valued.front();
}

}  // namespace agent
