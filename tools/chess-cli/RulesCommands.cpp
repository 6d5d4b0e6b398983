// Commands on the rules board: legal, fen, eval, status, notation and perft.
#include <chrono>
#include <cstdio>
#include <iostream>

#include "CliSupport.h"
#include "Commands.h"
#include "PerftModes.h"
#include "rules/ktGameOutcome.h"
#include "rules/ktNotation.h"

namespace cli {

// The list is a local static, built on the first call. Registrars in other source files may run in
// any order during static initialisation, and a plain global could be used before it was
// constructed. The order of the modes is therefore not fixed, and callers should look them up by
// flag.
std::vector<PerftMode>& perftModes() {
    static std::vector<PerftMode> modes;
    return modes;
}

namespace {

// A pointer to a literal is set before any dynamic initialisation, so the registrars below can
// build their help from it while they are constructed.
const char* const kMoveHelp =
    "MOVE is coordinate text from the start position: e2e4, e7e8q (promotion letter n, b, r or q).\n"
    "Each MOVE must be one of the strict legal moves of the side to move; otherwise chess-cli names the\n"
    "move and its ply on stderr and exits with status 2, as it does for any malformed argument.\n"
    "--promotion-any  promotions offer knight, bishop, rook and queen (a MOVE then needs its letter);\n"
    "                 without it every promotion makes a queen.\n";

// Runs body on the board after the MOVEs, for commands that take nothing but MOVEs.
int withBoard(const Args& args, const std::function<void(ktBoard&)>& body) {
    auto parsed = parseArgs(args, {});
    if (!parsed) return kUsageError;
    auto board = playMoves(parsed->positionals, parsed->promotionAny);
    if (!board) return kUsageError;
    // The body returns nothing, so once the board stands the command exits with 0.
    body(*board);
    return 0;
}

// The same for the commands that may start from --fen FEN instead of the start position.
int withBoardFromFen(const Args& args, const std::function<void(ktBoard&)>& body) {
    // A copy is needed because args is const and the option has to be out of the list before
    // parseArgs reads it.
    Args rest = args;
    bool fenMissing = false;
    const auto fenText = takeOption(rest, "--fen", fenMissing);
    if (fenMissing) return fail("--fen needs a FEN text");
    auto parsed = parseArgs(rest, {});
    if (!parsed) return kUsageError;
    // Without --fen, fenText is an empty optional, which boardAt takes as the start position.
    auto board = boardAt(fenText, parsed->positionals, parsed->promotionAny);
    if (!board) return kUsageError;
    body(*board);
    return 0;
}

// Line 2 of status: the outcome in the words chess-cli has always printed for mate and the draws.
const char* outcomeText(rules::GameOutcome outcome) {
    // There is no default, so a compiler that warns about unhandled enumerators can point out a
    // new outcome. Playing leaves the switch and shares the return at the end.
    switch (outcome) {
        case rules::GameOutcome::Checkmate:
            return "mate";
        case rules::GameOutcome::Stalemate:
            // The help of status quotes this wording letter for letter, so the two must change
            // together.
            return "No legals move";
        case rules::GameOutcome::ThreefoldRepetition:
            return "Draw by Threefold Repetition rule";
        case rules::GameOutcome::FiftyMoveRule:
            return "Draw by Fifty-move rule";
        case rules::GameOutcome::InsufficientMaterial:
            return "Draw by Insufficient material";
        case rules::GameOutcome::Playing:
            break;
    }
    return "playing";
}

// A side without a legal move gets empty output and exit status 0; status is the command that
// tells mate from stalemate.
int runLegal(const Args& args) {
    return withBoardFromFen(args, [](ktBoard& b) {
        for (const auto& m : b.findStrictLegalMoves(b.whiteTurnToMove())) std::cout << moveText(*m) << '\n';
    });
}

int runFen(const Args& args) {
    return withBoardFromFen(args, [](ktBoard& b) { std::cout << b.boardToFEN() << '\n'; });
}

// Runs through withBoard, which has no --fen step, so the position comes from the MOVEs alone.
int runEval(const Args& args) {
    return withBoard(args, [](ktBoard& b) { std::cout << b.Evaluate() << '\n'; });
}

int runStatus(const Args& args) {
    return withBoardFromFen(args, [](ktBoard& b) {
        // The two lines are worked out separately. Mate prints 'check' then 'mate', stalemate
        // prints 'nocheck' then its own text, and a check that can be answered prints 'check' then
        // 'playing'.
        std::cout << (b.isChecked(b.whiteTurnToMove()) ? "check" : "nocheck") << '\n';
        std::cout << outcomeText(rules::gameOutcome(b)) << '\n';
    });
}

// The writer gets the board after the MOVEs, and its text is printed as returned, with no newline
// added.
int runNotation(const Args& args) {
    return withBoard(args, [](ktBoard& b) {
        ktNotation notation(b);
        std::cout << notation.writeFullNotation(ktNotation::Algebraic, ktNotation::PGN);
    });
}

// Picks one registered mode, checks DEPTH against that mode's limit, and only then starts the
// clock and the count. The mode sets up its own board from the parsed arguments, so this function
// never touches one.
int runPerft(const Args& args) {
    // --mailbox is listed even when no mode has registered it, so that parseArgs accepts it and
    // the answer below can be "not available" instead of an unknown flag.
    std::vector<std::string> flags = {"--stats", "--mailbox"};
    for (const auto& mode : perftModes()) flags.push_back(mode.flag);
    Args rest = args;
    bool fenMissing = false;
    const auto fenText = takeOption(rest, "--fen", fenMissing);
    if (fenMissing) return fail("--fen needs a FEN text");
    auto parsed = parseArgs(rest, flags);
    if (!parsed) return kUsageError;
    // The run function of a mode receives only the depth and the parsed arguments, so the FEN
    // travels inside them.
    parsed->fen = fenText;
    const PerftMode* chosen = nullptr;
    int modeCount = 0;
    std::string unavailable;
    for (const auto& flag : parsed->flags) {
        if (flag == "--stats") continue;
        ++modeCount;
        for (const auto& mode : perftModes())
            if (mode.flag == flag) chosen = &mode;
        // With a single mode flag, a null chosen means that no registered mode matched, and
        // unavailable then names that flag.
        if (!chosen) unavailable = flag;
    }
    // This test must come before the one on chosen. With --rules --mailbox and no mailbox mode
    // registered, chosen would still point to --rules and hide the conflict, but modeCount is 2
    // and the call is refused.
    if (modeCount != 1)
        return fail("perft needs exactly one of --rules or --mailbox (see chess-cli perft --help)");
    if (!chosen) return fail("perft " + unavailable + " is not available in this build");
    if (parsed->positionals.empty()) return fail("perft needs a DEPTH");
    const auto depth = parseCount(parsed->positionals[0]);
    if (!depth)
        return fail("perft DEPTH must be a non-negative integer, not '" + parsed->positionals[0] + "'");
    // The limit itself is allowed: with --rules, 31 runs and 32 is refused.
    if (*depth > chosen->maxDepth)
        return fail("perft " + chosen->flag + " counts at most " + std::to_string(chosen->maxDepth) +
                    " plies deep, not " + parsed->positionals[0]);

    std::uint64_t leaves = 0;
    // A steady clock is not moved by changes to the system time. The measured span covers all of
    // run, including the replay of the MOVEs, so the rate at small depths is partly set-up cost.
    const auto start = std::chrono::steady_clock::now();
    if (int rc = chosen->run(*depth, *parsed, leaves); rc != 0) return rc;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Flushed so that the count comes before the timing line on stderr when both streams go to one
    // terminal.
    std::cout << leaves << '\n' << std::flush;
    if (parsed->has("--stats")) {
        char line[128];
        // The rate counts leaves only, not inner nodes: 3000000 leaves in 1.5 s print "time 1.500
        // s, 2000000 nodes/s". A span of zero prints a rate of 0 instead of dividing by it.
        std::snprintf(line, sizeof line, "time %.3f s, %.0f nodes/s", seconds,
                      seconds > 0 ? static_cast<double>(leaves) / seconds : 0.0);
        std::cerr << line << '\n';
    }
    return 0;
}

// The rules board has no ply limit of its own; the mailbox's bound keeps the two modes alike.
constexpr int kRulesPerftMaxDepth = 31;

const PerftModeRegistrar rulesPerft{
    {"--rules", "the rules board (strict legal moves, make/revert)", kRulesPerftMaxDepth,
     [](int depth, const ParsedArgs& args, std::uint64_t& leaves) {
         // The first positional is DEPTH, so "3 e2e4 e7e5" leaves e2e4 and e7e5. Stepping past it
         // is valid because runPerft has already refused an empty list.
         const std::vector<std::string> moves(args.positionals.begin() + 1, args.positionals.end());
         auto board = boardAt(args.fen, moves, args.promotionAny);
         if (!board) return kUsageError;
         leaves = board->perft(depth);
         return 0;
     }}};

// The text is fixed and does not follow perftModes(), so a new mode has to be added here and to
// the "exactly one of" message in runPerft. The literal is wrapped in std::string because two
// character pointers cannot be added.
std::string perftHelp() {
    return std::string(
               "usage: chess-cli perft (--rules | --mailbox) DEPTH [--stats] [--promotion-any] [MOVE...]\n"
               "       chess-cli perft --rules DEPTH --fen FEN [--stats] [--promotion-any] [MOVE...]\n"
               "       chess-cli perft --mailbox DEPTH --fen FEN [--stats]\n"
               "Prints the number of leaves of the legal move tree DEPTH plies deep after the MOVEs.\n"
               "--rules    the rules board: strict legal moves, each made and reverted\n"
               "--mailbox  the mailbox engine's board: its pseudo-legal moves, each kept when Make accepts "
               "it\n"
               "--fen FEN  --rules: start from the position FEN, then play the MOVEs; --mailbox: count\n"
               "           from FEN instead of the MOVEs\n"
               "--stats    also print the time taken and nodes per second on stderr\n") +
           kMoveHelp;
}

// Only the usage line gets its newline here; what must end with its own, or the MOVE help would
// run on in the same line.
std::string simpleHelp(const std::string& usage, const std::string& what) {
    return "usage: chess-cli " + usage + "\n" + what + kMoveHelp;
}

// Belongs in the help of the commands that run through withBoardFromFen: legal, fen and status. A
// command moved to or from that helper needs its help changed too.
const char* const kFenHelp =
    "--fen FEN        start from the position FEN (it must pass the same check as for uci) instead of\n"
    "                 the start position; the MOVEs follow it, and the counters go on from the FEN's.\n";

const CommandRegistrar legal{
    {"legal", "the strict legal moves of the side to move, in list order",
     simpleHelp(
         "legal [--fen FEN] [--promotion-any] [MOVE...]",
         std::string("Prints the strict legal moves of the side to move after the MOVEs, one per line, in\n"
                     "the board's list order: from square, to square and, for a chosen promotion, its\n"
                     "letter (e2e4, e7e8q).\n") +
             kFenHelp),
     runLegal}};
const CommandRegistrar fen{
    {"fen", "the position as FEN text",
     simpleHelp("fen [--fen FEN] [--promotion-any] [MOVE...]",
                std::string("Prints the FEN text of the position after the MOVEs.\n") + kFenHelp),
     runFen}};
const CommandRegistrar eval{
    {"eval", "the static evaluation (White's point of view)",
     simpleHelp("eval [--promotion-any] [MOVE...]",
                "Prints the rules board's static evaluation after the MOVEs: material and position in\n"
                "thousandths of a pawn, positive when White stands better.\n"),
     runEval}};
const CommandRegistrar status{
    {"status", "check or not, and mate, draw or playing",
     simpleHelp(
         "status [--fen FEN] [--promotion-any] [MOVE...]",
         std::string(
             "Prints two lines for the side to move after the MOVEs: 'check' or 'nocheck'; then 'mate'\n"
             "when in check without a legal move, else the draw when the game is drawn ('No legals move'\n"
             "for stalemate, 'Draw by Threefold Repetition rule' for the third time the same position\n"
             "stands with the same side to move, castling rights and en passant capture, 'Draw by\n"
             "Fifty-move rule', 'Draw by Insufficient material'), else 'playing'.\n") +
             kFenHelp),
     runStatus}};
const CommandRegistrar notation{
    {"notation", "the game as the rules kit's notation writer writes it",
     simpleHelp("notation [--promotion-any] [MOVE...]",
                "Prints the game of the MOVEs as the rules kit's notation writer writes it: its header\n"
                "tags, then the moves in algebraic notation (chess-cli pgn writes standard PGN).\n"),
     runNotation}};
const CommandRegistrar perft{{"perft", "count the leaves of the legal move tree", perftHelp(), runPerft}};

}  // namespace
}  // namespace cli
