// Position, move generation, make/take back, attacks and hash of the mailbox engine.
#include "ai/mailbox/ChessEngine.h"

#include <bit>
#include <charconv>

namespace mailbox {

namespace {

// Squares run from 0 at a8 to 63 at h1, row by row, so the low three bits are the file: e1 is 60,
// and 60 & 7 is 4.
constexpr int col(int s) {
    return s & 7;
}
constexpr std::uint64_t bit(int s) {
    return 1ULL << s;
}

// A 10 by 12 board whose border holds -1, so that a step off the board is seen by one lookup.
// Knights jump two rows, hence two border rows above and below; one column on each side is enough,
// because a jump two files over the right edge lands in the left border of the next row. Index 21
// maps to square 0 and 98 to square 63.
constexpr std::array<int, 120> makeMailbox() {
    std::array<int, 120> m{};
    for (int i = 0; i < 120; ++i) {
        const int r = i / 10;
        const int c = i % 10;
        m[i] = (r >= 2 && r <= 9 && c >= 1 && c <= 8) ? (r - 2) * 8 + (c - 1) : -1;
    }
    return m;
}

// The inverse of makeMailbox: a step is added to mailbox64[s], and mailbox turns the sum back into
// a square or -1. Square 63 gives 21 + 70 + 7 = 98.
constexpr std::array<int, 64> makeMailbox64() {
    std::array<int, 64> m{};
    for (int s = 0; s < 64; ++s) m[s] = 21 + (s / 8) * 10 + (s % 8);
    return m;
}

// Fixed keys of the position hash. They are part of the book's data: the committed book was built with
// these keys, so changing the seed means regenerating the book.
constexpr std::uint64_t ZOBRIST_SEED = 0x6d61696c626f7831ULL;

// The key order is fixed by GetHashCode: 768 keys for 12 kinds of piece on 64 squares, one for
// light to move, four for the castling rights and twice eight for the en passant files, 789
// together.
constexpr std::array<std::int64_t, 789> makeZobrist() {
    std::array<std::int64_t, 789> k{};
    std::uint64_t x = ZOBRIST_SEED;
    for (auto& key : k) {
        // splitmix64
        x += 0x9e3779b97f4a7c15ULL;
        std::uint64_t z = x;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        // Bit 31 copies bit 63, so the folded 32-bit hash (high half XOR low half) never has its sign
        // bit set: every position gets a non-negative key, and the book can hold any of them.
        z = (z & ~(1ULL << 31)) | ((z >> 63) << 31);
        key = static_cast<std::int64_t>(z);
    }
    return k;
}

// The whole text has to be a number that fits an int: "12x", a lone "+" and an overflowing value
// all fail. from_chars refuses a leading plus, so it is stepped over first.
bool parseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    const char* first = text.data();
    if (*first == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

const std::array<int, 120> ChessEngine::mailbox = makeMailbox();
const std::array<int, 64> ChessEngine::mailbox64 = makeMailbox64();
// Number of directions by piece type, pawn first and king last. Pawns have none because the
// generators write out their moves by hand.
const std::array<int, 6> ChessEngine::offsets = {0, 8, 4, 4, 8, 8};
// Steps on the 10-wide board: 10 is one rank towards rank 1, 1 is one file to the right, so a
// knight's 21 is two ranks and one file. Zeros only pad a row up to eight. The order within a row
// is the order in which moves are generated.
const std::array<std::array<int, 8>, 6> ChessEngine::offset = {{
    {0, 0, 0, 0, 0, 0, 0, 0},
    {-21, -19, -12, -8, 8, 12, 19, 21},
    {-11, -9, 9, 11, 0, 0, 0, 0},
    {-10, -1, 1, 10, 0, 0, 0, 0},
    {-11, -10, -9, -1, 1, 9, 10, 11},
    {-11, -10, -9, -1, 1, 9, 10, 11},
}};
const std::array<bool, 6> ChessEngine::slide = {false, false, true, true, true, false};
// clang-format off
const std::array<int, 64> ChessEngine::castleMask = {
     7, 15, 15, 15,  3, 15, 15, 11,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    13, 15, 15, 15, 12, 15, 15, 14};
// clang-format on
const std::array<std::int64_t, 789> ChessEngine::zobristKeys = makeZobrist();

namespace {

// Squares along each of the eight queen directions (the queen's offset order), and the knight and king
// targets, all derived from the mailbox so that they agree with its edges.
struct RayTables {
    // For each direction and square, every square up to the edge, without the starting square and
    // regardless of what stands there; occupancy is masked in by the user of the table.
    std::array<std::array<std::uint64_t, 64>, 8> ray{};
    std::array<bool, 8> diagonal{};
    // Tells which end of a masked ray is the near one: the lowest bit where square numbers grow
    // along the direction, the highest where they fall.
    std::array<bool, 8> increasing{};
    std::array<std::uint64_t, 64> knight{};
    std::array<std::uint64_t, 64> king{};
};

RayTables makeRays() {
    RayTables t;
    const auto& mb = ChessEngine::mailbox;
    const auto& mb64 = ChessEngine::mailbox64;
    for (int d = 0; d < 8; ++d) {
        const int o = ChessEngine::offset[QUEEN][d];
        t.diagonal[d] = o == -11 || o == -9 || o == 9 || o == 11;
        t.increasing[d] = o > 0;
        for (int s = 0; s < 64; ++s) {
            // From a8 with step 11 the walk goes 21, 32, 43 and so on in mailbox indexes, which
            // marks squares 9, 18 and onward to 63.
            for (int n = mb[mb64[s] + o]; n != -1; n = mb[mb64[n] + o]) t.ray[d][s] |= 1ULL << n;
            // The king shares the queen's eight directions but takes a single step, so its targets
            // come from the same loop.
            const int k = mb[mb64[s] + o];
            if (k != -1) t.king[s] |= 1ULL << k;
        }
    }
    for (int s = 0; s < 64; ++s)
        for (const int o : ChessEngine::offset[KNIGHT]) {
            const int n = mb[mb64[s] + o];
            if (n != -1) t.knight[s] |= 1ULL << n;
        }
    return t;
}

// Filled at program start from mailbox, mailbox64 and offset, which are defined above it and
// therefore already hold their values.
const RayTables kRays = makeRays();

// Nearest occupied square of a ray's occupancy, or -1.
inline int firstBlocker(int d, std::uint64_t blockers) {
    // Without this test an empty set would yield 64 or -1 depending on the direction, and 64 is no
    // square.
    if (!blockers) return -1;
    return kRays.increasing[d] ? std::countr_zero(blockers) : 63 - std::countl_zero(blockers);
}

// Index of each piece's offsets in the queen's direction order.
constexpr int kBishopDirs[4] = {0, 2, 5, 7};
// These entries pick -10, -1, 1 and 10 from the queen's row, the same order as the rook's own row
// in offset, so both generators try the directions alike.
constexpr int kRookDirs[4] = {1, 3, 4, 6};
constexpr int kQueenDirs[8] = {0, 1, 2, 3, 4, 5, 6, 7};

}  // namespace

// The all-zero move stands for no move and gives no text. Otherwise from 52 to 36 becomes "e2e4",
// and from 8 to 0 with promote 4 becomes "a7a8q". Castling appears as the king's own move, such as
// "e1g1".
std::optional<std::string> Move::ToString() const {
    if (from == 0 && to == 0 && promote == 0) return std::nullopt;
    std::string s;
    s.reserve(5);
    s += static_cast<char>('a' + from % 8);
    s += static_cast<char>('8' - from / 8);
    s += static_cast<char>('a' + to % 8);
    s += static_cast<char>('8' - to / 8);
    static constexpr char promoChars[] = {0, 'n', 'b', 'r', 'q'};
    if (promote >= 1 && promote <= 4) s += promoChars[promote];
    return s;
}

// Turns file letters a to h and rank digits 1 to 8 into squares: "e2" is 4 + 8 * 6 = 52. Nothing
// beyond the fourth character is read and no move bits are set; FindLegalMove returns the
// generator's version of a move, with its bits.
Move Move::ParseRegularCAN(std::optional<std::string_view> can) {
    if (!can || can->size() < 4) return Empty;
    const std::string_view c = *can;
    Move m;
    m.from = static_cast<std::uint8_t>((c[0] - 'a') + 8 * (8 - (c[1] - '0')));
    m.to = static_cast<std::uint8_t>((c[2] - 'a') + 8 * (8 - (c[3] - '0')));
    return m;
}

ChessEngine::ChessEngine() : ChessEngine(OBookMem::ClockSeed()) {}

ChessEngine::ChessEngine(std::uint32_t bookSeed) : oBook(bookSeed), _maxPly(MAX_PLY), _maxMov(MAX_MOV) {
    // Generating at a ply writes moveIndexList[ply + 1], so two entries are the least with which
    // ply 0 can work.
    if (_maxPly < 2) _maxPly = 2;
    if (_maxMov < 1) _maxMov = 1;
    history.resize(_maxPly);
    // One array serves all plies: the moves of a ply lie from moveIndexList[ply] up to, but not
    // including, moveIndexList[ply + 1].
    moveList.resize(_maxMov);
    moveIndexList.assign(_maxPly, 0);
    // A square table stored flat, with _maxPly moves for each ply.
    pv.assign(static_cast<std::size_t>(_maxPly) * _maxPly, Move::Empty);
    pvLength.assign(_maxPly, 0);
    _pawnTable.assign(std::size_t{1} << PAWN_TABLE_BITS, PawnEntry{});
    color.fill(EMPTY);
    piece.fill(EMPTY);
    RebuildCaches();
}

// The search state is cleared even when the text is refused, so the return value is the only sign
// that the position can't be used.
bool ChessEngine::Initialize(std::string_view fen) {
    const bool ok = ParseFEN(fen);
    ply = 0;
    for (auto& row : heuristicHistory) row.fill(0);
    std::fill(pv.begin(), pv.end(), Move::Empty);
    std::fill(pvLength.begin(), pvLength.end(), 0);
    return ok;
}

// The old board is wiped before anything is checked, and fields not reached keep their earlier
// values. After false the caller must therefore not go on with this position.
bool ChessEngine::ParseFEN(std::string_view fen) {
    color.fill(EMPTY);
    piece.fill(EMPTY);
    const std::size_t firstSpace = fen.find(' ');
    if (firstSpace == std::string_view::npos) {
        RebuildCaches();
        return false;
    }

    int sq = 0;
    for (std::size_t i = 0; i < firstSpace && sq < 64; ++i) {
        const char ch = fen[i];
        if (ch >= '1' && ch <= '8') {
            sq += ch - '0';
            continue;
        }
        int type = -1;
        // Setting bit 0x20 folds capitals to small letters. A rank's slash matches no case and is
        // skipped, since the square comes from the running count alone.
        switch (ch | 0x20) {
            case 'k':
                type = KING;
                break;
            case 'q':
                type = QUEEN;
                break;
            case 'r':
                type = ROOK;
                break;
            case 'b':
                type = BISHOP;
                break;
            case 'n':
                type = KNIGHT;
                break;
            case 'p':
                type = PAWN;
                break;
            default:
                break;
        }
        if (type < 0) continue;
        color[sq] = (ch >= 'A' && ch <= 'Z') ? LIGHT : DARK;
        piece[sq] = type;
        ++sq;
    }

    RebuildCaches();

    if (firstSpace + 1 >= fen.size()) return false;
    const char sideChar = fen[firstSpace + 1];
    if (sideChar == 'w') {
        side = LIGHT;
        xside = DARK;
    } else if (sideChar == 'b') {
        side = DARK;
        xside = LIGHT;
    }

    // Remaining fields: castling, en passant, half-move clock, full-move number.
    std::size_t pos = firstSpace + 3;
    if (pos > fen.size()) return false;
    // Takes the text up to the next space and moves pos behind it. It fails only at the end of the
    // text, so two spaces in a row give an empty field.
    auto nextField = [&](std::string_view& field) {
        if (pos >= fen.size()) return false;
        const std::size_t end = fen.find(' ', pos);
        field = fen.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? fen.size() : end + 1;
        return true;
    };
    std::string_view castling, epField, halfMove;
    if (!nextField(castling) || !nextField(epField) || !nextField(halfMove)) return false;
    if (pos >= fen.size()) return false;
    // Everything that is left, so text after the move number makes parseInt fail.
    const std::string_view fullMove = fen.substr(pos);

    // One bit for each right: "KQkq" gives 15 and "Kq" gives 1 + 8 = 9.
    castle = 0;
    if (castling != "-") {
        for (const char ch : castling) {
            if (ch == 'K') castle |= 1;
            if (ch == 'Q') castle |= 2;
            if (ch == 'k') castle |= 4;
            if (ch == 'q') castle |= 8;
        }
    }
    // A right whose king or rook is not at home would let castling conjure a rook on take back;
    // such rights are dropped (the rules board never writes them).
    auto at = [&](int s, int c, int t) { return color[s] == c && piece[s] == t; };
    if (!at(E1, LIGHT, KING) || !at(H1, LIGHT, ROOK)) castle &= ~1;
    if (!at(E1, LIGHT, KING) || !at(A1, LIGHT, ROOK)) castle &= ~2;
    if (!at(E8, DARK, KING) || !at(H8, DARK, ROOK)) castle &= ~4;
    if (!at(E8, DARK, KING) || !at(A8, DARK, ROOK)) castle &= ~8;

    if (epField == "-") {
        ep = -1;
    } else {
        if (epField.size() < 2) return false;
        // The target is the square behind the pawn that moved two: "e3" gives 4 + 8 * 5 = 44.
        ep = (epField[0] - 'a') + 8 * (8 - (epField[1] - '0'));
        // Off-board targets would index outside the board.
        if (ep < 0 || ep > 63) ep = -1;
    }

    int f = 0, m = 0;
    // Both numbers are read into locals first, so fifty and moves change together or not at all.
    if (!parseInt(halfMove, f) || !parseInt(fullMove, m)) return false;
    fifty = f;
    moves = m;
    return true;
}

// Derives the bitboards and piece counts from color and piece. It must run after those arrays are
// written directly, as ParseFEN does; Make and TakeBack keep both sides in step themselves.
void ChessEngine::RebuildCaches() {
    _occupied = {0, 0};
    for (auto& byType : _pieces) byType.fill(0);
    for (auto& byType : _count) byType.fill(0);
    for (int s = 0; s < 64; ++s)
        if ((color[s] == LIGHT || color[s] == DARK) && piece[s] >= PAWN && piece[s] <= KING) {
            _occupied[color[s]] |= bit(s);
            _pieces[color[s]][piece[s]] |= bit(s);
            ++_count[color[s]][piece[s]];
        }
}

bool ChessEngine::AddPlyMove(int from, int to, int bits) noexcept {
    // A pawn arriving on either end row (0 to 7 for light, 56 to 63 for dark) has to promote, so
    // the plain move is replaced by four promotions.
    if ((bits & MOVE_PAWN) && (side == LIGHT ? to <= H8 : to >= A1))
        return AddPlyPromotionMove(from, to, bits);
    int& end = moveIndexList[ply + 1];
    // A full list is reported as false, and the generators stop at once instead of writing past
    // the end.
    if (end >= _maxMov) return false;
    ValuedMove& vm = moveList[end++];
    vm.move = Move{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), 0,
                   static_cast<std::uint8_t>(bits)};
    // Captures rank above quiet moves, by the most valuable victim and then the least valuable
    // attacker: pawn takes queen scores 1000000 + 40 - 0, queen takes pawn 1000000 + 0 - 4. Quiet
    // moves use the history table.
    vm.score = color[to] != EMPTY ? 1000000 + 10 * piece[to] - piece[from] : heuristicHistory[from][to];
    return true;
}

bool ChessEngine::AddPlyPromotionMove(int from, int to, int bits) noexcept {
    int& end = moveIndexList[ply + 1];
    for (int p = KNIGHT; p <= QUEEN; ++p) {
        if (end >= _maxMov) return false;
        ValuedMove& vm = moveList[end++];
        vm.move = Move{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
                       static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(bits | MOVE_PROMOTE)};
        // The scores rise from knight to queen, so a queen promotion ranks level with a pawn
        // taking a queen.
        vm.score = 1000000 + 10 * p;
    }
    return true;
}

// Pawns on their last rank are not refused by the reader, so every pawn target is bounds-checked.
// The en passant captures onto ep, which both generators add last.
bool ChessEngine::AddPlyEnPassantMoves() noexcept {
    if (ep == -1) return true;
    // The capturing pawn stands one row behind ep on a neighbouring file: for ep 20 (e6), light
    // pawns on 27 (d5) and 29 (f5). The file tests keep a pawn at the other edge of the board from
    // matching.
    if (side == LIGHT) {
        if (col(ep) != 0 && ep + 7 < 64 && color[ep + 7] == LIGHT && piece[ep + 7] == PAWN &&
            !AddPlyMove(ep + 7, ep, 21))
            return false;
        if (col(ep) != 7 && ep + 9 < 64 && color[ep + 9] == LIGHT && piece[ep + 9] == PAWN &&
            !AddPlyMove(ep + 9, ep, 21))
            return false;
    } else {
        if (col(ep) != 0 && ep - 9 >= 0 && color[ep - 9] == DARK && piece[ep - 9] == PAWN &&
            !AddPlyMove(ep - 9, ep, 21))
            return false;
        if (col(ep) != 7 && ep - 7 >= 0 && color[ep - 7] == DARK && piece[ep - 7] == PAWN &&
            !AddPlyMove(ep - 7, ep, 21))
            return false;
    }
    return true;
}

// Lists the moves of side without asking whether its king is left in check; Make refuses those
// later. The last argument adds up move bits: 1 for a capture, 2 castling, 4 en passant, 8 a
// double step and 16 a pawn move, so 24 is a pawn's double step. False means the list filled up
// before the end.
bool ChessEngine::GeneratePlyMoves() noexcept {
    // The slice starts empty where the previous ply's moves end, so generating again at the same
    // ply simply replaces it.
    moveIndexList[ply + 1] = moveIndexList[ply];
    for (std::uint64_t own = _occupied[side]; own; own &= own - 1) {
        const int i = std::countr_zero(own);
        const int p = piece[i];
        if (p == PAWN) {
            if (side == LIGHT) {
                if (col(i) != 0 && i - 9 >= 0 && color[i - 9] == DARK && !AddPlyMove(i, i - 9, 17))
                    return false;
                if (col(i) != 7 && i - 7 >= 0 && color[i - 7] == DARK && !AddPlyMove(i, i - 7, 17))
                    return false;
                if (i - 8 >= 0 && color[i - 8] == EMPTY) {
                    if (!AddPlyMove(i, i - 8, 16)) return false;
                    // Nested under the single step, so the square jumped over is known to be
                    // empty: a pawn on 52 needs 44 and 36 free.
                    if (i >= 48 && color[i - 16] == EMPTY && !AddPlyMove(i, i - 16, 24)) return false;
                }
            } else {
                if (col(i) != 0 && i + 7 < 64 && color[i + 7] == LIGHT && !AddPlyMove(i, i + 7, 17))
                    return false;
                if (col(i) != 7 && i + 9 < 64 && color[i + 9] == LIGHT && !AddPlyMove(i, i + 9, 17))
                    return false;
                if (i + 8 < 64 && color[i + 8] == EMPTY) {
                    if (!AddPlyMove(i, i + 8, 16)) return false;
                    if (i <= 15 && color[i + 16] == EMPTY && !AddPlyMove(i, i + 16, 24)) return false;
                }
            }
            continue;
        }
        const int* dirs = offset[p].data();
        const int dirCount = offsets[p];
        const bool slides = slide[p];
        for (int j = 0; j < dirCount; ++j) {
            for (int n = i;;) {
                n = mailbox[mailbox64[n] + dirs[j]];
                if (n == -1) break;
                if (color[n] != EMPTY) {
                    if (color[n] == xside && !AddPlyMove(i, n, 1)) return false;
                    break;
                }
                if (!AddPlyMove(i, n, 0)) return false;
                if (!slides) break;
            }
        }
    }
    if (side == LIGHT) {
        // Only the right is tested here. Empty squares and attacks on the king's way are left to
        // Make, which has to refuse a move that fails them.
        if ((castle & 1) && !AddPlyMove(E1, G1, 2)) return false;
        if ((castle & 2) && !AddPlyMove(E1, C1, 2)) return false;
    } else {
        if ((castle & 4) && !AddPlyMove(E8, G8, 2)) return false;
        if ((castle & 8) && !AddPlyMove(E8, C8, 2)) return false;
    }
    return AddPlyEnPassantMoves();
}

// Lists captures and promotions only. Blockers come from the ray tables instead of a step-by-step
// walk, which spares the visits to empty squares that GeneratePlyMoves needs for its quiet moves.
bool ChessEngine::GeneratePlyCaptureMoves() noexcept {
    moveIndexList[ply + 1] = moveIndexList[ply];
    for (std::uint64_t own = _occupied[side]; own; own &= own - 1) {
        const int i = std::countr_zero(own);
        const int p = piece[i];
        if (p == PAWN) {
            if (side == LIGHT) {
                if (col(i) != 0 && i - 9 >= 0 && color[i - 9] == DARK && !AddPlyMove(i, i - 9, 17))
                    return false;
                if (col(i) != 7 && i - 7 >= 0 && color[i - 7] == DARK && !AddPlyMove(i, i - 7, 17))
                    return false;
                // A push from the seventh rank promotes, so it belongs here although it takes
                // nothing.
                if (i <= 15 && i - 8 >= 0 && color[i - 8] == EMPTY && !AddPlyMove(i, i - 8, 16)) return false;
            } else {
                if (col(i) != 0 && i + 7 < 64 && color[i + 7] == LIGHT && !AddPlyMove(i, i + 7, 17))
                    return false;
                if (col(i) != 7 && i + 9 < 64 && color[i + 9] == LIGHT && !AddPlyMove(i, i + 9, 17))
                    return false;
                if (i >= 48 && i + 8 < 64 && color[i + 8] == EMPTY && !AddPlyMove(i, i + 8, 16)) return false;
            }
            continue;
        }
        // Walking a direction meets at most one capture, its first blocker; knight and king targets in
        // ascending square order are their offset order.
        if (p == KNIGHT || p == KING) {
            const auto& targets = p == KNIGHT ? kRays.knight : kRays.king;
            for (std::uint64_t t = targets[i] & _occupied[xside]; t; t &= t - 1)
                if (!AddPlyMove(i, std::countr_zero(t), 1)) return false;
            continue;
        }
        const int* dirs = p == BISHOP ? kBishopDirs : p == ROOK ? kRookDirs : kQueenDirs;
        const int dirCount = offsets[p];
        const std::uint64_t occupied = _occupied[LIGHT] | _occupied[DARK];
        for (int j = 0; j < dirCount; ++j) {
            const int b = firstBlocker(dirs[j], kRays.ray[dirs[j]][i] & occupied);
            // An own piece as first blocker ends the direction without a move, just like an empty
            // ray.
            if (b >= 0 && color[b] == xside && !AddPlyMove(i, b, 1)) return false;
        }
    }
    return AddPlyEnPassantMoves();
}

// Plays a move taken from the generators for side. When it is illegal the result is false and the
// position is as before, so TakeBack must be called only after true. The history entry at ply is
// written here, so ply has to be below _maxPly.
bool ChessEngine::Make(Move m) noexcept {
    if (m.bits & MOVE_CASTLE) {
        // The castling tests come before any change, so they can return without undoing anything.
        // The king may not start in check, cross an attacked square or land on one.
        if (InCheck(side)) return false;
        int rookFrom, rookTo;
        switch (m.to) {
            case G1:
                if (color[F1] != EMPTY || color[G1] != EMPTY || Attacks(F1, xside) || Attacks(G1, xside))
                    return false;
                rookFrom = H1, rookTo = F1;
                break;
            case C1:
                // B1 has to be empty for the rook's passage but may be attacked, since the king
                // never stands on it.
                if (color[B1] != EMPTY || color[C1] != EMPTY || color[D1] != EMPTY || Attacks(C1, xside) ||
                    Attacks(D1, xside))
                    return false;
                rookFrom = A1, rookTo = D1;
                break;
            case G8:
                if (color[F8] != EMPTY || color[G8] != EMPTY || Attacks(F8, xside) || Attacks(G8, xside))
                    return false;
                rookFrom = H8, rookTo = F8;
                break;
            case C8:
                if (color[B8] != EMPTY || color[C8] != EMPTY || color[D8] != EMPTY || Attacks(C8, xside) ||
                    Attacks(D8, xside))
                    return false;
                rookFrom = A8, rookTo = D8;
                break;
            default:
                return false;
        }
        const int rookColor = color[rookFrom];
        const int rookType = piece[rookFrom];
        // Only the rook moves here; the king follows below like any other piece.
        clear(rookFrom);
        clear(rookTo);
        if (rookColor != EMPTY) put(rookTo, rookColor, rookType);
    }

    HistoryMove& h = history[ply];
    h.move = m;
    // An en passant capture records EMPTY here because its target square is empty; TakeBack
    // restores that pawn from the move bits.
    h.capture = piece[m.to];
    h.castle = castle;
    h.ep = ep;
    h.fifty = fifty;
    ++ply;

    // Both squares count: a king or rook leaving home loses its rights, and so does a rook
    // captured at home. A move from e1 keeps only 12, black's two rights; a capture on h8 keeps
    // 11, all but black's king side.
    castle &= castleMask[m.from] & castleMask[m.to];
    if (m.bits & MOVE_PAWN_TWO) {
        // The square jumped over: e2e4 arrives on 36 and sets ep to 44, e3.
        ep = side == LIGHT ? m.to + 8 : m.to - 8;
    } else {
        ep = -1;
    }
    fifty = (m.bits & (MOVE_CAPTURE | MOVE_PAWN)) ? 0 : fifty + 1;

    // The common case by hand: a piece of side leaves from for an empty or enemy square.
    const int moving = piece[m.from];
    const int arriving = (m.bits & MOVE_PROMOTE) ? m.promote : moving;
    const std::uint64_t fromBit = bit(m.from), toBit = bit(m.to);
    // The captured piece must leave the enemy's bitboards before color and piece of this square
    // are overwritten, as they still say what to remove.
    if (h.capture != EMPTY) clear(m.to);
    _pieces[side][moving] &= ~fromBit;
    _pieces[side][arriving] |= toBit;
    if (arriving != moving) {
        --_count[side][moving];
        ++_count[side][arriving];
    }
    // The from bit is set and the to bit is not, so one XOR moves the piece.
    _occupied[side] ^= fromBit | toBit;
    color[m.to] = side;
    piece[m.to] = arriving;
    color[m.from] = EMPTY;
    piece[m.from] = EMPTY;

    if (m.bits & MOVE_EN_PASSANT) clear(side == LIGHT ? m.to + 8 : m.to - 8);

    // The sides change before the test because TakeBack expects them changed; the mover is
    // therefore xside when its king is examined.
    std::swap(side, xside);
    if (InCheck(xside)) {
        TakeBack();
        return false;
    }
    return true;
}

// Undoes the latest successful step of Make from its history entry. Calls must mirror the calls of
// Make in reverse order, since the arriving piece is read from the board.
void ChessEngine::TakeBack() noexcept {
    std::swap(side, xside);
    --ply;
    const HistoryMove& h = history[ply];
    const Move m = h.move;
    castle = h.castle;
    ep = h.ep;
    fifty = h.fifty;
    const int arrived = piece[m.to];
    // A promoted piece turns back into a pawn: after a7a8q the queen count drops by one and the
    // pawn count rises by one.
    const int moved = (m.bits & MOVE_PROMOTE) ? PAWN : arrived;
    const std::uint64_t fromBit = bit(m.from), toBit = bit(m.to);
    _pieces[side][arrived] &= ~toBit;
    _pieces[side][moved] |= fromBit;
    if (arrived != moved) {
        --_count[side][arrived];
        ++_count[side][moved];
    }
    _occupied[side] ^= fromBit | toBit;
    color[m.from] = side;
    piece[m.from] = moved;
    color[m.to] = EMPTY;
    piece[m.to] = EMPTY;
    // Put back only after the mover has left, because the two share this square.
    if (h.capture != EMPTY) put(m.to, xside, h.capture);
    if (m.bits & MOVE_CASTLE) {
        int home, other;
        switch (m.to) {
            case G1:
                home = H1, other = F1;
                break;
            case C1:
                home = A1, other = D1;
                break;
            case G8:
                home = H8, other = F8;
                break;
            default:
                home = A8, other = D8;
                break;
        }
        clear(other);
        clear(home);
        put(home, side, ROOK);
    }
    if (m.bits & MOVE_EN_PASSANT) {
        const int victim = side == LIGHT ? m.to + 8 : m.to - 8;
        clear(victim);
        put(victim, xside, PAWN);
    }
}

bool ChessEngine::InCheck(int s) const noexcept {
    const std::uint64_t kings = _pieces[s][KING];
    // A side without a king counts as in check, so Make refuses all its moves and it has no legal
    // ones.
    if (!kings) return true;
    return Attacks(std::countr_zero(kings), s ^ 1);
}

// Looks outward from the square instead of scanning every piece of s: the answer is the same, since a
// piece's walk reaches the square exactly when the reverse walk from the square first meets that piece.
bool ChessEngine::Attacks(int square, int s) const noexcept {
    if (square < 0 || square > 63) return false;
    const int c = col(square);
    // Pawn captures run one way only, so the lookup is reversed: a light pawn attacking square
    // stands one row below it, at +7 or +9, a dark one above, at -7 or -9.
    if (s == LIGHT) {
        if (c != 7 && square + 9 < 64 && color[square + 9] == LIGHT && piece[square + 9] == PAWN) return true;
        if (c != 0 && square + 7 < 64 && color[square + 7] == LIGHT && piece[square + 7] == PAWN) return true;
    } else {
        if (c != 0 && square - 9 >= 0 && color[square - 9] == DARK && piece[square - 9] == PAWN) return true;
        if (c != 7 && square - 7 >= 0 && color[square - 7] == DARK && piece[square - 7] == PAWN) return true;
    }
    if (_pieces[s][KNIGHT] & kRays.knight[square]) return true;
    if (_pieces[s][KING] & kRays.king[square]) return true;
    const std::uint64_t diagonal = _pieces[s][BISHOP] | _pieces[s][QUEEN];
    const std::uint64_t straight = _pieces[s][ROOK] | _pieces[s][QUEEN];
    if (!(diagonal | straight)) return false;
    const std::uint64_t occupied = _occupied[LIGHT] | _occupied[DARK];
    for (int d = 0; d < 8; ++d) {
        const std::uint64_t sliders = kRays.diagonal[d] ? diagonal : straight;
        const std::uint64_t ray = kRays.ray[d][square];
        if (!(ray & sliders)) continue;
        // A slider on the ray counts only if it is the nearest piece. With a rook on 60 and a pawn
        // on 52, square 4 is not attacked, because the first blocker is 52.
        const int b = firstBlocker(d, ray & occupied);
        if (b >= 0 && (sliders & bit(b))) return true;
    }
    return false;
}

// Computed afresh from the board on each call, so Make and TakeBack have no hash to maintain. The
// index is piece * 64 + square, plus 384 for dark: a dark knight on 6 uses 64 + 6 + 384 = 454.
std::int32_t ChessEngine::GetHashCode() const noexcept {
    std::uint64_t h = 0;
    for (int s = 0; s < 64; ++s) {
        if (color[s] == EMPTY) continue;
        h ^= static_cast<std::uint64_t>(zobristKeys[piece[s] * 64 + s + (color[s] == DARK ? 384 : 0)]);
    }
    if (side == LIGHT) h ^= static_cast<std::uint64_t>(zobristKeys[768]);
    if (castle & 1) h ^= static_cast<std::uint64_t>(zobristKeys[769]);
    if (castle & 2) h ^= static_cast<std::uint64_t>(zobristKeys[770]);
    if (castle & 4) h ^= static_cast<std::uint64_t>(zobristKeys[771]);
    if (castle & 8) h ^= static_cast<std::uint64_t>(zobristKeys[772]);
    // En passant targets lie on two ranks, each with its own eight file keys. Target 44 is on file
    // 4 of the second group and uses key 785.
    if (ep >= 16 && ep <= 23) h ^= static_cast<std::uint64_t>(zobristKeys[773 + ep % 8]);
    if (ep >= 40 && ep <= 47) h ^= static_cast<std::uint64_t>(zobristKeys[781 + ep % 8]);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(h >> 32) ^ static_cast<std::uint32_t>(h));
}

// Counts the legal move sequences of the given length; the starting position gives 20 for depth 1
// and 400 for depth 2. Running out of plies or list space yields 0 for that branch.
std::uint64_t ChessEngine::Perft(int depth) {
    if (depth <= 0) return 1;
    if (ply >= _maxPly - 1 || !GeneratePlyMoves()) return 0;
    std::uint64_t n = 0;
    // The next ply's moves are stored from this index on, so the recursion leaves the slice being
    // walked untouched.
    const int end = moveIndexList[ply + 1];
    for (int i = moveIndexList[ply]; i < end; ++i) {
        if (!Make(moveList[i].move)) continue;
        n += depth == 1 ? 1 : Perft(depth - 1);
        TakeBack();
    }
    return n;
}

// Tests each generated move by making it and taking it back, which leaves the position unchanged.
// The list is also empty at the deepest ply, so empty means no legal move only below that limit.
std::vector<Move> ChessEngine::LegalMoves() {
    std::vector<Move> out;
    if (ply >= _maxPly - 1) return out;
    GeneratePlyMoves();
    const int end = moveIndexList[ply + 1];
    for (int i = moveIndexList[ply]; i < end; ++i) {
        const Move m = moveList[i].move;
        if (!Make(m)) continue;
        TakeBack();
        out.push_back(m);
    }
    return out;
}

// Returns the generated move instead of wanted, since Make depends on its bits. The first match
// decides: if Make refuses it, or nothing matches, the answer is Move::Empty.
Move ChessEngine::FindLegalMove(Move wanted) {
    if (ply >= _maxPly - 1) return Move::Empty;
    GeneratePlyMoves();
    const int end = moveIndexList[ply + 1];
    for (int i = moveIndexList[ply]; i < end; ++i) {
        const Move m = moveList[i].move;
        if (!(m == wanted)) continue;
        if (!Make(m)) return Move::Empty;
        TakeBack();
        return m;
    }
    return Move::Empty;
}

}  // namespace mailbox
