// Builds the mailbox engine's opening book from named opening lines.
//
//   book_builder <openings-folder> <output.cpp>          writes the book source
//   book_builder --check <openings-folder> <book.cpp>    exit 0 when regenerating gives that file,
//                                                        1 when it differs, 77 when the folder is absent
//
// The folder holds *.tsv files with the columns eco, name, pgn (moves in standard algebraic notation).
// Every line is played on the engine itself, so the keys are the engine's own position hashes of the
// positions it will see at play time.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ai/mailbox/ChessEngine.h"
#include "ai/mailbox/SanMove.h"

namespace fs = std::filesystem;
using namespace mailbox;

namespace {

constexpr const char* kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// Positions up to White's and Black's fifth move: plies 0 to 9 (full-move numbers 1 to 5).
constexpr int kMaxPly = 2 * Settings_Default_OpeningBookMaxMoveNo;
// A move must be carried by this many named lines to be book.
constexpr int kMinLines = 2;
constexpr int kMaxMovesPerPosition = 9;

using Key = std::int32_t;
using BookMove = std::int16_t;

struct Stats {
    std::map<Key, std::map<BookMove, int>> carried;  // lines through each (position, move)
    int lines = 0;
    int skipped = 0;
};

BookMove toBookMove(Move m) {
    return static_cast<BookMove>(m.from * 256 + m.to);
}

std::vector<std::string> sanTokens(const std::string& pgn) {
    std::vector<std::string> out;
    std::istringstream in(pgn);
    std::string tok;
    while (in >> tok) {
        // "12." and "12..." are move numbers; "1-0" and the like are results.
        const auto dot = tok.find_last_of('.');
        if (dot != std::string::npos) tok = tok.substr(dot + 1);
        if (tok.empty() || tok == "1-0" || tok == "0-1" || tok == "1/2-1/2" || tok == "*") continue;
        out.push_back(tok);
    }
    return out;
}

void readLine(const std::string& pgn, const std::string& where, Stats& stats) {
    ChessEngine engine(1u);
    engine.Initialize(kStartFen);
    std::set<std::pair<Key, BookMove>> seen;
    const auto tokens = sanTokens(pgn);
    for (int p = 0; p < kMaxPly && p < static_cast<int>(tokens.size()); ++p) {
        const Move m = ParseSAN(engine, tokens[p]);
        if (m == Move::Empty) {
            std::cerr << where << ": cannot play \"" << tokens[p] << "\", rest of the line skipped\n";
            ++stats.skipped;
            break;
        }
        const Key key = engine.GetHashCode();
        if (seen.insert({key, toBookMove(m)}).second) ++stats.carried[key][toBookMove(m)];
        engine.Make(m);
    }
    ++stats.lines;
}

bool readFolder(const fs::path& folder, Stats& stats) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".tsv") files.push_back(entry.path());
    if (ec || files.empty()) return false;
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto t1 = line.find('\t');
            const auto t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
            if (t2 == std::string::npos) continue;
            const std::string pgn = line.substr(t2 + 1);
            if (number == 1 && pgn == "pgn") continue;  // header
            readLine(pgn, file.filename().string() + ":" + std::to_string(number), stats);
        }
    }
    return true;
}

// The book moves of each position: carried by enough lines, most-carried first.
std::map<Key, std::vector<BookMove>> selectMoves(const Stats& stats) {
    std::map<Key, std::vector<BookMove>> out;
    for (const auto& [key, movesOfKey] : stats.carried) {
        std::vector<std::pair<int, BookMove>> ranked;
        for (const auto& [move, count] : movesOfKey)
            if (count >= kMinLines) ranked.push_back({count, move});
        std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        if (ranked.size() > static_cast<std::size_t>(kMaxMovesPerPosition))
            ranked.resize(kMaxMovesPerPosition);
        if (ranked.empty()) continue;
        auto& list = out[key];
        for (const auto& r : ranked) list.push_back(r.second);
    }
    return out;
}

// Keeps the positions that the engine can reach by book moves alone, within the book's move range, and
// whose key the lookup can find (the walk only finds positive keys).
void walk(ChessEngine& engine, int depth, const std::map<Key, std::vector<BookMove>>& candidates,
          std::map<Key, int>& bestDepth) {
    if (depth > kMaxPly - 1) return;
    const Key key = engine.GetHashCode();
    const auto it = candidates.find(key);
    if (key <= 0 || it == candidates.end()) return;
    const auto known = bestDepth.find(key);
    if (known != bestDepth.end() && known->second <= depth) return;
    bestDepth[key] = depth;
    for (const BookMove bm : it->second) {
        const Move m = engine.FindLegalMove(
            Move{static_cast<std::uint8_t>(bm / 256), static_cast<std::uint8_t>(bm % 256), 0, 0});
        if (m == Move::Empty || !engine.Make(m)) continue;
        walk(engine, depth + 1, candidates, bestDepth);
        engine.TakeBack();
    }
}

std::string render(const std::map<Key, std::vector<BookMove>>& book, const Stats& stats) {
    std::ostringstream out;
    std::size_t moveCount = 0, single = 0;
    for (const auto& [key, list] : book) {
        moveCount += list.size();
        single += list.size() == 1;
    }
    out << "// generated by tools/book_builder, do not edit.\n"
        << "// " << book.size() << " positions, " << moveCount << " moves (" << single
        << " positions with a single move), from " << stats.lines << " named opening lines.\n"
        << "// Keys are ChessEngine::GetHashCode() of the positions; a move is from * 256 + to.\n"
        << "// clang-format off\n"
        << "#include \"ai/mailbox/OBookMem.h\"\n\n"
        << "namespace mailbox {\n\n";
    out << "const std::int32_t OpeningBookIdx[] = {\n";
    Key previous = 0;
    int col = 0;
    for (const auto& [key, list] : book) {
        if (col == 0) out << "   ";
        out << ' ' << (key - previous) << ", " << list.size() << ',';
        previous = key;
        if (++col == 6) {
            out << '\n';
            col = 0;
        }
    }
    if (col != 0) out << '\n';
    if (book.empty()) out << "    0,\n";
    out << "};\nconst std::size_t OpeningBookIdxSize = " << 2 * book.size() << ";\n\n";
    out << "const std::int16_t OpeningBookMoves[] = {\n";
    col = 0;
    for (const auto& [key, list] : book) {
        for (const BookMove m : list) {
            if (col == 0) out << "   ";
            out << ' ' << m << ',';
            if (++col == 12) {
                out << '\n';
                col = 0;
            }
        }
    }
    if (col != 0) out << '\n';
    if (book.empty()) out << "    0,\n";
    out << "};\nconst std::size_t OpeningBookMovesSize = " << moveCount << ";\n\n";
    out << "}  // namespace mailbox\n";
    return out.str();
}

bool build(const fs::path& folder, std::string& text) {
    Stats stats;
    if (!readFolder(folder, stats)) return false;
    const auto candidates = selectMoves(stats);
    ChessEngine engine(1u);
    engine.Initialize(kStartFen);
    std::map<Key, int> reached;
    walk(engine, 0, candidates, reached);
    std::map<Key, std::vector<BookMove>> book;
    for (const auto& [key, depth] : reached) book[key] = candidates.at(key);
    text = render(book, stats);
    std::cerr << "book: " << book.size() << " positions from " << stats.lines << " lines (" << stats.skipped
              << " lines cut short); " << candidates.size() << " candidate positions\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--check") {
        if (!fs::is_directory(argv[2])) {
            std::cerr << "openings folder " << argv[2] << " not found, check skipped\n";
            return 77;
        }
        std::string text;
        if (!build(argv[2], text)) return 1;
        std::ifstream in(argv[3], std::ios::binary);
        std::ostringstream committed;
        committed << in.rdbuf();
        if (committed.str() != text) {
            std::cerr << argv[3] << " differs from a fresh build of the book\n";
            return 1;
        }
        return 0;
    }
    if (argc != 3) {
        std::cerr << "usage: book_builder <openings-folder> <output.cpp>\n"
                  << "       book_builder --check <openings-folder> <book.cpp>\n";
        return 2;
    }
    std::string text;
    if (!build(argv[1], text)) {
        std::cerr << "no opening lines read from " << argv[1] << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << text;
    return out.good() ? 0 : 1;
}
