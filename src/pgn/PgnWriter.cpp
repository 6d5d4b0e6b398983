/*
 * Turns a game's coordinate moves into PGN by replaying them from the start position, which yields
 * the algebraic text and refuses an illegal move. writeGame gathers move numbers, moves, reason
 * and result as tokens and touches the caller's text only once the moves have been replayed, so a
 * failure leaves that text as it was. sanMoves runs the same replay for the bare moves.
 */
#include "pgn/PgnWriter.h"

#include "pgn/PgnReplay.h"
#include "rules/ktCoordinateMoves.h"
#include "rules/ktNotation.h"

namespace pgn {
namespace {

// Export format keeps lines at most 79 characters long.
constexpr std::size_t kLineLimit = 79;

std::string tagLine(const std::string& name, const std::string& value) {
    std::string escaped;
    for (char c : value) {
        // A line break inside a value would split the tag, which must stand on one line.
        if (c == '\n' || c == '\r') c = ' ';
        // The reader undoes this escaping: a"b is written as a\"b.
        if (c == '\\' || c == '"') escaped += '\\';
        escaped += c;
    }
    return "[" + name + " \"" + escaped + "\"]\n";
}

// Joins the tokens with single spaces, breaking lines before they reach the limit.
std::string wrap(const std::vector<std::string>& tokens) {
    std::string text, line;
    for (const auto& token : tokens) {
        // The 1 counts the joining space: a line of 75 takes a token of 3 to reach 79, but a token
        // of 4 starts a new line. A token over the limit is not cut.
        if (!line.empty() && line.size() + 1 + token.size() > kLineLimit) {
            text += line + '\n';
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += token;
    }
    return text + line + '\n';
}

}  // namespace

const char* resultText(Result result) {
    switch (result) {
        case Result::WhiteWins:
            return "1-0";
        case Result::BlackWins:
            return "0-1";
        case Result::Draw:
            return "1/2-1/2";
        case Result::Unfinished:
            break;
    }
    return "*";
}

std::vector<std::string> coordinateMoves(const ktMoveList& history) {
    std::vector<std::string> texts;
    texts.reserve(history.size());
    for (const auto& m : history) texts.push_back(rules::coordinateText(*m));
    return texts;
}

bool sanMoves(const std::string& startFen, const std::vector<std::string>& moves,
              std::vector<std::string>& san, std::string& error) {
    Replay replay;
    if (!replay.start(startFen, error)) return false;
    // If a later move fails, san keeps the moves before it.
    san.clear();
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const ktMovePtr m = findCoordinateMove(replay, moves[i], error);
        if (!m) return false;
        san.push_back(replay.play(m));
    }
    return true;
}

bool writeGame(const GameRecord& game, std::string& text, std::string& error) {
    Replay replay;
    if (!replay.start(game.startFen, error)) return false;

    std::vector<std::string> tokens;
    bool numberNext = true;  // the first move carries its number even when Black makes it
    for (std::size_t i = 0; i < game.moves.size(); ++i) {
        const ktMovePtr m = findCoordinateMove(replay, game.moves[i], error);
        if (!m) return false;
        if (replay.whiteToMove()) {
            // The number is read before play(), which advances it after Black's move.
            tokens.push_back(std::to_string(replay.moveNumber()) + ".");
        } else if (numberNext) {
            tokens.push_back(std::to_string(replay.moveNumber()) + "...");
        }
        // From a FEN with Black to move at move 12, the tokens run "12...", Black's move, "13."
        // and so on.
        numberNext = false;
        tokens.push_back(replay.play(m));
    }
    if (!game.reason.empty()) {
        std::string comment = "{";
        // A '}' in the reason would close the comment early.
        for (char c : game.reason) comment += c == '}' || c == '\n' || c == '\r' ? ' ' : c;
        comment += '}';
        // Split at spaces so that a long reason wraps like the moves.
        std::size_t start = 0;
        for (std::size_t at; (at = comment.find(' ', start)) != std::string::npos; start = at + 1) {
            // Empty pieces are skipped, so runs of spaces shrink to one.
            if (at > start) tokens.push_back(comment.substr(start, at - start));
        }
        // The last piece holds at least the closing brace.
        tokens.push_back(comment.substr(start));
    }
    const std::string result = resultText(game.result);
    // The Result tag below uses the same text, so both agree.
    tokens.push_back(result);

    text.clear();
    text += tagLine("Event", game.event);
    text += tagLine("Site", game.site);
    text += tagLine("Date", game.date.empty() ? ktNotation::pgnDate() : game.date);
    text += tagLine("Round", "-");
    text += tagLine("White", game.white);
    text += tagLine("Black", game.black);
    text += tagLine("Result", result);
    text += tagLine("Termination", game.termination);
    text += tagLine("PlyCount", std::to_string(game.moves.size()));
    if (!game.startFen.empty()) {
        text += tagLine("SetUp", "1");
        text += tagLine("FEN", game.startFen);
    }
    text += '\n';
    text += wrap(tokens);
    return true;
}

}  // namespace pgn
