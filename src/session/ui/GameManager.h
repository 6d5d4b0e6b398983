#pragma once
// The game screen's display: mode title, the two players with their avatars and turn highlight, the
// running time and the home, undo and settings buttons. One per game screen.
#include <string>

#include "platform/engine/Widgets.h"
#include "shell/ui/widgets/BasicButton.h"

class GameManager : public engine::Component {
  public:
    static GameManager* Instance;

    engine::Text* GameModeTxt = nullptr;
    engine::Text* Player1 = nullptr;
    // Player 1's colour: the layout puts the card of the side at the board's foot at the bottom.
    bool Player1IsWhite = true;
    engine::Text* Player2 = nullptr;
    engine::Image* Player1Avatar = nullptr;
    engine::Image* Player2Avatar = nullptr;
    engine::CanvasGroup* Player1Turn = nullptr;
    engine::CanvasGroup* Player2Turn = nullptr;
    engine::GameObject* player1TurnObj = nullptr;
    engine::GameObject* Player2TurnObj = nullptr;
    engine::Text* GameTimeTxt = nullptr;
    // The line under each name: "Computer" for the computer opponent, else "Human".
    engine::Text* Player1Caption = nullptr;
    engine::Text* Player2Caption = nullptr;
    BasicButton* ButtonHome = nullptr;
    BasicButton* ButtonUndo = nullptr;
    BasicButton* ButtonSettings = nullptr;
    BasicButton* ButtonHint = nullptr;
    BasicButton* ButtonResign = nullptr;
    BasicButton* ButtonCopyPgn = nullptr;

    void SetInfo(const std::string& title, const std::string& Player1Name, const std::string& Player2Name,
                 engine::SpritePtr player1Avatar, engine::SpritePtr player2Avatar);
    void updateCurrentTurnVisually(bool isPlayer1Turn);
    // A finished game: neither card is marked to move.
    void clearTurn();
    void updateGameTimeVisually(float gameTime);
    void SetDisableButtons(bool disable);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
