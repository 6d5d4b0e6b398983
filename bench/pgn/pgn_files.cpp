// Writes a PGN file of long legal games for the reader's memory and time measurements (scripts/measure-pgn):
//   pgn_files FILE MEGABYTES PLIES
// Each game has PLIES plies of legal moves, chosen at random but for captures and mates where another
// move exists, so that games run long; a few such games are repeated until the file holds MEGABYTES.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "pgn/PgnWriter.h"
#include "rules/ktBoard.h"
#include "rules/ktCoordinateMoves.h"

namespace {

std::vector<std::string> longGame(std::mt19937& random, std::size_t plies) {
    ktBoard board;
    board.promotionToAny = true;
    std::vector<std::string> moves;
    while (moves.size() < plies) {
        const ktMoveList legal = board.findStrictLegalMoves(board.whiteTurnToMove());
        if (legal.empty()) break;
        // Quiet moves first, so that material stays and the game is not soon over.
        ktMoveList quiet;
        for (const auto& m : legal)
            if (board.squares[m->to] == 0 && m->kind() != ktMoveKind::EnPassant) quiet.push_back(m);
        const ktMoveList& from = quiet.empty() ? legal : quiet;
        ktMovePtr chosen;
        for (int tries = 0; tries < 8 && !chosen; ++tries) {
            const ktMovePtr m = from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
            board.move(m);
            const bool ends = board.findStrictLegalMoves(board.whiteTurnToMove()).empty();
            board.revert();
            if (!ends || tries == 7) chosen = m;
        }
        moves.push_back(rules::coordinateText(*chosen));
        board.move(chosen);
    }
    return moves;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: pgn_files FILE MEGABYTES PLIES\n";
        return 2;
    }
    const std::size_t bytes = std::strtoull(argv[2], nullptr, 10) << 20;
    const std::size_t plies = std::strtoull(argv[3], nullptr, 10);
    std::mt19937 random(20261225);
    std::vector<std::string> texts;
    for (int i = 0; i < 4; ++i) {
        pgn::GameRecord game;
        game.date = "2026.12.25";
        game.moves = longGame(random, plies);
        std::string text, error;
        if (!pgn::writeGame(game, text, error)) {
            std::cerr << "pgn_files: " << error << '\n';
            return 1;
        }
        texts.push_back(text + "\n");
    }
    std::ofstream out(argv[1], std::ios::binary);
    std::size_t written = 0;
    for (std::size_t i = 0; written < bytes; ++i) {
        const std::string& text = texts[i % texts.size()];
        out << text;
        written += text.size();
    }
    if (!out) {
        std::cerr << "pgn_files: cannot write " << argv[1] << '\n';
        return 1;
    }
    std::cout << written << " bytes, games of " << plies << " plies\n";
    return 0;
}
