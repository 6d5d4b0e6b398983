#pragma once
// The picker shown after a game: the next game's mode (arrows and a label) and the human's colour, then
// a new game on a fresh game screen.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "session/ui/Popup.h"
#include "shell/ui/widgets/BasicButton.h"

class GameInfo;

class PlayWindow : public Popup {
  public:
    static constexpr const char* kPlayerIsWhiteKey = "playerIsWhite";

    std::array<std::string, 5> Difficultty = {"Easy", "Meduim", "Hard", "Expert", "2Player"};
    int diffNumb = 0;
    engine::Text* DiffTxt = nullptr;
    BasicButton* prevBtn = nullptr;
    BasicButton* nextBtn = nullptr;
    engine::CanvasGroup* prevImg = nullptr;
    engine::CanvasGroup* nextImg = nullptr;
    std::vector<engine::GameObject*> pieceColor;  // 0 white, 1 black
    engine::GameObject* Selected = nullptr;       // the marker on the chosen colour
    BasicButton* playBtn = nullptr;               // hide(true)
    BasicButton* closeBtn = nullptr;              // hide(false)

    // Where the chosen mode is kept; unset, the application controller's settings record.
    GameInfo* gameInfo = nullptr;
    // The live session's colour, told when a colour is picked on the game screen.
    std::function<void(bool playerIsWhite)> OnPlayerColorChanged;
    // Starts the chosen game once the picker has slid away. Unset: an advertisement when an advertising
    // manager exists, a fade-out of 0.15 s, then the game scene through the application controller.
    std::function<void()> OnStartGame;
    static void StartGameScene();

    void show();
    void setGameDiff(bool next);
    void setPieceColor(int piece);
    void hide(bool startGame);

  protected:
    void Awake() override;

  private:
    int lastIndex() const { return static_cast<int>(Difficultty.size()) - 1; }
    float prevOpacity() const { return diffNumb != 0 ? 1.f : 0.5f; }
    float nextOpacity() const { return diffNumb == lastIndex() ? 0.5f : 1.f; }
    bool _leaving = false;
};
