#pragma once
// Builds every view of the game screen under a parent that spans the canvas, and lays it out for the
// canvas's shape, at once and again on every resize: in portrait the display above and below the
// board across the width (smaller on a squat screen); in landscape the board at full height with the
// display in a column beside it. The promotion popup, the end-of-game window, the picker and the
// settings window's parent cover the whole canvas over them.
#include "board_view/Board.h"
#include "session/ui/GameManager.h"
#include "session/ui/GameOverWindow.h"
#include "session/ui/MaterialView.h"
#include "session/ui/MoveListView.h"
#include "session/ui/PlayWindow.h"
#include "session/ui/PromotionPopup.h"
#include "session/ui/ReviewBar.h"

class GameInfo;

struct GameScreenViews {
    engine::GameObject* root = nullptr;
    Board* board = nullptr;
    GameManager* gameManager = nullptr;
    PromotionPopup* promotionPopup = nullptr;
    GameOverWindow* gameOverWindow = nullptr;
    PlayWindow* playWindow = nullptr;
    engine::GameObject* windowsKeeper = nullptr;  // the settings window opens in here, over everything
    MoveListView* moveList = nullptr;
    ReviewBar* reviewBar = nullptr;
    MaterialView* player1Material = nullptr;  // on the lower card
    MaterialView* player2Material = nullptr;  // on the upper card
};

// The sprites must be in the resource store (pieces, marks, "ui/..."). The windows and the popup start
// hidden; `gameInfo` is where the picker writes the chosen mode (null: the application controller's).
//
// What the session connects afterwards: board->gameplayController (taps) and board->squaresSource (the
// rules board's squares, for a view that lost track); the three buttons' OnClick; the move list's and
// the review bar's actions; and
// playWindow->HasUnfinishedGame (asked before Play replaces a saved game). The picker starts the next
// game through the application controller unless playWindow->OnStartGame is set; its close button
// brings the result window back. When a game goes on after its end (undo, play again),
// gameOverWindow->close() and playWindow->close() take the windows away.
GameScreenViews buildGameScreenViews(engine::GameObject* parent, GameInfo* gameInfo);
