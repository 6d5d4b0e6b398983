#pragma once
// The rules board: position, history, side to move and the bookkeeping castling, en passant and promotion
// need. Its operations are split by concern over ktBoard*.cpp.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rules/ktMoveGenerator.h"
#include "rules/ktMoves.h"
#include "rules/types.h"

class ktNotation;

class ktBoard {
  public:
    enum OUTCOME { Undecided = 0, Draw = 1, BlackWin = 2, WhiteWin = 3 };

    using MoveTables = std::shared_ptr<const ktMoveSetMap>;

    ktBoard(const std::vector<std::int8_t>* positions, std::uint8_t boardWidth, std::uint8_t boardHeight,
            bool castlingAllowed, bool whiteHasCastled, bool blackHasCastled,
            MoveTables allHypotheticalMoves);
    ktBoard(const std::vector<std::int8_t>* positions, bool castlingAllowed, bool whiteHasCastled,
            bool blackHasCastled, MoveTables allHypotheticalMoves);
    // The session's board: the start position with castling allowed.
    ktBoard() : ktBoard(nullptr, true, false, false, nullptr) {}

    // ---- Fields ----
    std::vector<std::int8_t> squares;
    ktMoveList moves;
    std::int32_t moveCount = 0;
    std::int32_t revertCount = 0;
    bool whiteHasCastled = false;
    bool blackHasCastled = false;
    std::uint8_t illegalCellIndex = rules::kNoSquare;
    std::uint8_t boardWidth = 8;
    std::uint8_t boardHeight = 8;
    bool castlingAllowed = true;
    bool promotionToAny = false;
    std::vector<std::string> SquareNames;
    static const std::vector<std::int8_t> defaultStartPosition;
    std::uint8_t _enPassantSquare = rules::kNoSquare;
    std::uint8_t _enPassantCapturesOn = rules::kNoSquare;
    bool _whiteTurnToMove = true;
    std::uint8_t _whiteLeftRookMoves = 0;
    std::uint8_t _whiteRightRookMoves = 0;
    std::uint8_t _blackLeftRookMoves = 0;
    std::uint8_t _blackRightRookMoves = 0;
    std::uint8_t _whiteKingMoves = 0;
    std::uint8_t _blackKingMoves = 0;
    std::vector<std::uint8_t> _blackRooksStart;
    std::vector<std::uint8_t> _whiteRooksStart;
    std::uint8_t _blackKingStart = 0;
    std::uint8_t _whiteKingStart = 0;
    std::vector<std::uint8_t> _whiteLeftCastleCrossSquares;
    std::vector<std::uint8_t> _whiteRightCastleCrossSquares;
    std::vector<std::uint8_t> _blackLeftCastleCrossSquares;
    std::vector<std::uint8_t> _blackRightCastleCrossSquares;
    std::uint8_t _whiteKingLeftCastleTo = 0;
    std::uint8_t _whiteKingRightCastleTo = 0;
    std::uint8_t _blackKingLeftCastleTo = 0;
    std::uint8_t _blackKingRightCastleTo = 0;
    std::uint8_t _whiteRookLeftCastleTo = 0;
    std::uint8_t _whiteRookRightCastleTo = 0;
    std::uint8_t _blackRookLeftCastleTo = 0;
    std::uint8_t _blackRookRightCastleTo = 0;
    std::uint8_t _whitePromotionBelow = 8;
    std::uint8_t _blackPromotionAbove = 56;
    std::uint8_t _pawnDoubleMoveDistance = 16;
    std::uint8_t _halfwaySquare = 32;
    MoveTables _allHypotheticalMoves;
    // A game set up from FEN text goes on from its counters: the plies played before the history's first
    // record and the halfmove clock at that point.
    std::int32_t _pliesBeforeHistory = 0;
    std::int32_t _halfmoveClockAtStart = 0;
    static constexpr char pieceChars[14] = "kqbnrp0PRNBQK";

    // ---- Board model ----
    bool whiteTurnToMove() const { return _whiteTurnToMove; }
    void ResetGame();
    void resetAllSquares();
    void UpdateSquares(std::uint8_t from, std::int8_t pieceId);
    void UpdateMoveTurn(bool isWhiteTurn);
    void findAllMoves();
    std::unique_ptr<ktBoard> duplicate() const;
    void setDuplicateValues(
        std::uint8_t enPassantSquare, std::uint8_t enPassantCapturesOn, bool whiteTurnToMove,
        std::uint8_t whiteLeftRookMoves, std::uint8_t whiteRightRookMoves, std::uint8_t blackLeftRookMoves,
        std::uint8_t blackRightRookMoves, std::uint8_t whiteKingMoves, std::uint8_t blackKingMoves,
        const std::vector<std::uint8_t>& blackRooksStart, const std::vector<std::uint8_t>& whiteRooksStart,
        std::uint8_t blackKingStart, std::uint8_t whiteKingStart,
        const std::vector<std::uint8_t>& whiteLeftCross, const std::vector<std::uint8_t>& whiteRightCross,
        const std::vector<std::uint8_t>& blackLeftCross, const std::vector<std::uint8_t>& blackRightCross,
        std::uint8_t whiteKingLeftTo, std::uint8_t whiteKingRightTo, std::uint8_t blackKingLeftTo,
        std::uint8_t blackKingRightTo, std::uint8_t whiteRookLeftTo, std::uint8_t whiteRookRightTo,
        std::uint8_t blackRookLeftTo, std::uint8_t blackRookRightTo);

    // ---- Move tables ----
    void _generateAllPossibleMoves(std::uint8_t boardWidth, std::uint8_t boardHeight);
    void _createRules(std::uint8_t width, std::uint8_t height);
    void _findCastlingSquares(std::uint8_t kingPos, std::uint8_t rookPos,
                              std::vector<std::uint8_t>& crossingSquares, std::uint8_t& kingDestination,
                              std::uint8_t& rookDestination) const;
    static std::vector<std::uint8_t> _range(std::uint8_t start, std::uint8_t end);
    const ktMoveSet& _findMoveSetFor(std::int8_t piece, std::uint8_t indexPosition) const {
        // Black's pawns have tables of their own; every other piece shares its kind's.
        const int kind = piece == -rules::kPawn ? piece : rules::pieceType(piece);
        if (const ktMoveSet* set = _allHypotheticalMoves->find(kind, indexPosition)) {
            return *set;
        }
        return _missingMoveSet(piece, indexPosition);
    }

    // ---- Legal move search ----
    ktMoveList findLegalMoves(bool asWhite, bool ignorePinnedCheck);
    ktMoveList findStrictLegalMoves(bool asWhite);
    bool verifyLegality(const ktMovePtr& testMove);
    bool isChecked(bool asWhite);
    // Whether a piece of the side byWhite attacks square: pawns by their diagonal captures, every piece
    // whatever pins it (a pinned piece still gives check). vacated, when a square, is read as empty: a
    // king stepping away does not shield its own target.
    bool isSquareAttacked(std::uint8_t square, bool byWhite,
                          std::uint8_t vacated = rules::kNoSquare) const noexcept;
    ktMoveList _removeIllegalMoves(const ktMoveSet& moveSet) const;
    static std::vector<std::uint8_t> _getFullRayFor(const ktMoveSet& set, std::uint8_t includesIndex);
    std::vector<std::uint8_t> _getBlockAttackSquares(const ktSimpleMove& forMove) const;
    static std::vector<std::uint8_t> _getRayIn(const ktMoveSet& mset, std::uint8_t to);

    // ---- Make and revert ----
    void move(const ktMovePtr& move);
    void revert();
    ktBoard& revertToStart();
    bool longCastlingRights(bool white) const;
    bool shortCastlingRights(bool white) const;

    // ---- Outcome ----
    bool isStalemate(std::string& reason);
    bool perpeptualCheck() const;
    bool is50Moves() const;
    bool KingIsDead(bool asWhite) const;

    // ---- Text ----
    std::string boardToFEN() const;
    std::uint8_t IndexFromCellName(const std::string& p) const;
    std::string moveToString(const ktSimpleMove& move) const;
    std::string boardToString() const;
    std::string boardToNeatString() const;
    void LoadGame(const ktNotation& notation);

    // ---- Evaluation ----
    std::int32_t Evaluate() const;

    // A move as the search handles it before it becomes a shared record: the hot path builds these in
    // reusable buffers and only the moves handed back to a caller turn into records.
    struct Candidate {
        std::uint8_t from;
        std::uint8_t to;
        std::int8_t positionalVal;
        ktMoveKind kind;
        std::uint8_t second;    // castling: rook start; en passant: the captured pawn's square
        std::uint8_t secondTo;  // castling: rook destination
        bool canBePromoted;
        std::int8_t promotionTo;
    };
    // findLegalMoves without building records; out is replaced.
    void _collectLegalMoves(bool asWhite, bool ignorePinnedCheck, std::vector<Candidate>& out);
    // Number of leaves of the strict legal move tree (make/revert on this board).
    std::uint64_t perft(int depth);

  private:
    // The sides still open for castling while the legal moves are collected.
    struct CastlingSides {
        bool shortSide = false;
        bool longSide = false;
    };

    // The named steps of _collectLegalMoves, in the order it runs them.
    void _collectPseudoMovesOfBothSides(bool asWhite, std::vector<Candidate>& own,
                                        std::vector<Candidate>& opponent) const;
    CastlingSides _castlingSidesOpen(bool asWhite) const noexcept;
    bool _applyOpponentReach(bool asWhite, bool ignorePinnedCheck, const std::vector<Candidate>& opponent,
                             CastlingSides& castling, std::vector<Candidate>& result) const;
    void _dropMovesOffPinLine(const Candidate& attack, rules::PieceCode ownKing,
                              std::vector<Candidate>& result) const;
    void _appendCastlingMoves(bool asWhite, CastlingSides castling, std::vector<Candidate>& result) const;
    void _appendPromotionChoices(bool asWhite, std::vector<Candidate>& result) const;
    static void _sortByPositionalValue(std::vector<Candidate>& result);
    bool _castlingPathSafe(bool asWhite, std::uint8_t kingDestination) const noexcept;
    void _dropKingStepsIntoAttack(bool asWhite, std::vector<Candidate>& result) const;
    void _dropUnsafeEnPassant(std::vector<Candidate>& result);
    bool _enPassantLeavesKingSafe(const Candidate& c);
    std::uint8_t _kingSquare(bool white) const noexcept;
    void _keepCheckAnswers(const std::vector<Candidate>& opponent, std::vector<Candidate>& result) const;
    Candidate _noMoveCandidate() const noexcept;

    template <typename Sink>
    bool _walkPseudoMoves(const ktMoveSet& moveSet, Sink&& sink) const;
    void _collectPseudoMoves(const ktMoveSet& moveSet, std::vector<Candidate>& out) const;
    void _updateEnPassant();
    const ktMoveSet& _missingMoveSet(std::int8_t piece, std::uint8_t indexPosition) const;
    bool _verifyKingSafeAfter(const ktMovePtr& testMove);
    ktMovePtr _makeRecord(const Candidate& c) const;

    std::vector<Candidate> _opponentScratch;
    std::vector<Candidate> _ownScratch;
};
