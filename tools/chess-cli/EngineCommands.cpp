// Commands on the engines: perft --mailbox, search, meval and move.
#include <chrono>
#include <cstdio>
#include <iostream>

#include "CliSupport.h"
#include "Commands.h"
#include "PerftModes.h"
#include "ai/agent/AIAgent.h"
#include "ai/kt_engine/ktEngine.h"
#include "ai/mailbox/ChessEngine.h"
#include "platform/base/MainThread.h"

namespace cli {
namespace {

// The position of a command: the --fen text, or the FEN of the board after the MOVEs from the start.
std::optional<std::string> positionOf(const std::optional<std::string>& fen,
                                      const std::vector<std::string>& moves, bool promotionAny) {
    // A FEN text is passed on unchecked, as engineOn does the checking. With neither a FEN nor
    // moves the result is the start position.
    if (fen) {
        if (!moves.empty()) {
            fail("--fen and MOVEs exclude each other");
            return std::nullopt;
        }
        return fen;
    }
    auto board = playMoves(moves, promotionAny);
    if (!board) return std::nullopt;
    return board->boardToFEN();
}

// A mailbox engine set up on fen, or null after reporting a text that is not FEN or a position that no
// game reaches (the engine's own reader skips what it does not know and trusts the rest): the rules
// board's reading of the text is the check.
std::unique_ptr<mailbox::ChessEngine> engineOn(const std::string& fen) {
    // This board serves only as the check and is dropped at once; fenBoard has already printed the
    // reason for a refusal.
    if (!fenBoard(fen)) return nullptr;
    auto engine = std::make_unique<mailbox::ChessEngine>(0u);
    if (!engine->Initialize(fen)) {
        fail("cannot read the FEN text '" + fen + "'");
        return nullptr;
    }
    return engine;
}

const PerftModeRegistrar mailboxPerft{
    {"--mailbox", "the mailbox engine's board (pseudo-legal moves that Make accepts)",
     // Its move stack is MAX_PLY deep and the count stops at the last ply it holds.
     mailbox::ChessEngine::MAX_PLY - 1, [](int depth, const ParsedArgs& args, std::uint64_t& leaves) {
         // The first positional is not a move and is left out, so at least one must be present:
         // begin() + 1 is invalid on an empty list.
         const std::vector<std::string> moves(args.positionals.begin() + 1, args.positionals.end());
         const auto fen = positionOf(args.fen, moves, args.promotionAny);
         // positionOf and engineOn have printed their error by now, so only the code is returned
         // and leaves keeps its old value.
         if (!fen) return kUsageError;
         auto engine = engineOn(*fen);
         if (!engine) return kUsageError;
         leaves = engine->Perft(depth);
         return 0;
     }}};

// Splits off --fen and --depth, then the usual flags and MOVEs.
struct EngineArgs {
    // parseEngineArgs puts the --fen text in the fen field below; parsed.fen stays empty here.
    ParsedArgs parsed;
    std::optional<std::string> fen;
    std::optional<std::string> depth;
    std::optional<std::string> level;
};

// valued names the options with a value that this command takes. They are removed before parseArgs
// runs, which would refuse "--depth" and take its "4" for a move. An option not named in valued
// stays in the list and is refused as unknown, as --fen is for the move command.
std::optional<EngineArgs> parseEngineArgs(const Args& args, const std::vector<std::string>& valued,
                                          const std::vector<std::string>& flags) {
    // Works on a copy because takeOption erases what it finds.
    Args rest = args;
    EngineArgs out;
    for (const auto& name : valued) {
        bool missing = false;
        auto value = takeOption(rest, name, missing);
        if (missing) {
            fail(name + " needs a value");
            return std::nullopt;
        }
        if (name == "--fen") out.fen = value;
        if (name == "--depth") out.depth = value;
        if (name == "--level") out.level = value;
    }
    auto parsed = parseArgs(rest, flags);
    if (!parsed) return std::nullopt;
    out.parsed = *parsed;
    return out;
}

// Checks the depth before it builds a position, then prints move, score and nodes on separate
// lines. Every refusal returns the usage error code with nothing on stdout.
int runSearch(const Args& args) {
    auto a = parseEngineArgs(args, {"--fen", "--depth"}, {});
    if (!a) return kUsageError;
    if (!a->depth) return fail("search needs --depth D");
    const auto depth = parseCount(*a->depth);
    if (!depth) return fail("--depth must be a non-negative integer, not '" + *a->depth + "'");
    // Deeper searches would be cut at the engine's maximum ply and report a shallower result.
    if (*depth > mailbox::Settings_Default_ChessEngineMaxDepth)
        return fail("--depth " + *a->depth + " is deeper than the engine searches (at most " +
                    std::to_string(mailbox::Settings_Default_ChessEngineMaxDepth) + ")");
    const auto fen = positionOf(a->fen, a->parsed.positionals, a->parsed.promotionAny);
    if (!fen) return kUsageError;
    auto engine = engineOn(*fen);
    if (!engine) return kUsageError;
    const mailbox::ThinkReport report = engine->Analyze(*fen, *depth);
    // report.move is empty when the search has no move to give, and "none" then keeps the output
    // at three lines.
    std::cout << report.move.value_or("none") << '\n' << report.score << '\n' << report.nodes << '\n';
    return 0;
}

// Takes its position the same way as runSearch, but asks for the static evaluation without
// searching.
int runMeval(const Args& args) {
    auto a = parseEngineArgs(args, {"--fen"}, {});
    if (!a) return kUsageError;
    const auto fen = positionOf(a->fen, a->parsed.positionals, a->parsed.promotionAny);
    if (!fen) return kUsageError;
    auto engine = engineOn(*fen);
    if (!engine) return kUsageError;
    std::cout << engine->Evaluate() << '\n';
    return 0;
}

// Plays the MOVEs on a rules board and gives that board to an AIAgent. The answer comes back
// through a callback, so this function has to wait for it before printing.
int runMove(const Args& args) {
    auto a = parseEngineArgs(args, {"--level"}, {"--no-book", "--stats"});
    if (!a) return kUsageError;
    if (!a->level) return fail("move needs --level L (0 to 4)");
    const auto level = parseCount(*a->level);
    // parseCount already refuses "x" and "-1", so only the upper end is left to test: 5 is a valid
    // count but not a level.
    if (!level || *level > 4) return fail("--level must be 0, 1, 2, 3 or 4, not '" + *a->level + "'");
    auto board = playMoves(a->parsed.positionals, a->parsed.promotionAny);
    if (!board) return kUsageError;

    ktEngine::standardOutput = nullptr;
    AIAgent agent(*level);
    agent.setBookEnabled(!a->parsed.has("--no-book"));
    // Stays null until the callback delivers a move. The callback holds a reference to it, so it
    // must live until the waiting below is over.
    ktMovePtr answer;
    // The clock starts after the moves are played and the agent is made, so the time covers
    // handing over the history, solving and the wait for the answer.
    const auto start = std::chrono::steady_clock::now();
    agent.setHistory("", board->moves);
    agent.Solve(*board, [&answer](const ktMovePtr& m) { answer = m; });
    // Ends when the answer is there or when the agent has stopped solving without one; the second
    // condition keeps a position without a move from waiting out the full hour.
    platform::MainThread::drainUntil([&] { return answer || !agent.isSolving(); }, std::chrono::hours(1));
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // moveText writes the same coordinate form that the MOVE arguments use, so the output can be
    // appended to the next call's list.
    std::cout << (answer ? moveText(*answer) : std::string("none")) << '\n';
    if (a->parsed.has("--stats")) {
        // Goes to stderr with three decimals, as in "time 12.346 ms", so that stdout holds nothing
        // but the move. snprintf never writes past the 64 bytes.
        char line[64];
        std::snprintf(line, sizeof line, "time %.3f ms", ms);
        std::cerr << line << '\n';
    }
    return 0;
}

// Building this constant adds the command to the table during static initialization. The braces
// fill Command in field order: name, summary, help, run.
const CommandRegistrar search{
    {"search", "the mailbox engine's search to a depth (no book)",
     "usage: chess-cli search --fen FEN --depth D\n"
     "       chess-cli search --depth D [--promotion-any] [MOVE...]\n"
     "Runs the mailbox engine's iterative deepening to depth D on the position, without the opening book,\n"
     "a repetition move or cancellation. Prints three lines: the best move (or 'none'), the score of the\n"
     "last completed iteration (side to move, centipawns) and the nodes searched (one per search call and\n"
     "one per quiescence call).\n",
     runSearch}};
const CommandRegistrar meval{
    {"meval", "the mailbox engine's evaluation (side to move)",
     "usage: chess-cli meval --fen FEN\n"
     "       chess-cli meval [--promotion-any] [MOVE...]\n"
     "Prints the mailbox engine's static evaluation of the position, in centipawns for the side to move.\n",
     runMeval}};
// The level range is written out in this help text and in both messages of runMove, so a new level
// means changing them together with the limit there.
const CommandRegistrar move{
    {"move", "the computer's answer at a level",
     "usage: chess-cli move --level L [--no-book] [--stats] [--promotion-any] [MOVE...]\n"
     "Prints the move the computer plays at level L after the MOVEs from the start: 0 the easiest\n"
     "(alpha-beta on the rules board), 1 to 3 the mailbox engine at depth 1, 2 and 4, 4 Master (its own\n"
     "search on the mailbox engine, at most about 1 s). Prints 'none'\n"
     "when the side to move has no legal move.\n"
     "--no-book  the mailbox levels search instead of playing from the opening book\n"
     "--stats    also print the time taken on stderr\n",
     runMove}};

}  // namespace
}  // namespace cli
