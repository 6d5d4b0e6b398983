#pragma once
// The picker shown after a game: the next game's mode (arrows and a label) and the colour choice for
// new games (White, Black or Auto), then a new game on a fresh game screen. It changes nothing of the
// game on the screen: the mode and the colour are kept when Play starts the next game.
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "session/ui/Popup.h"
#include "settings/GameEnums.h"
#include "settings/GameModeNames.h"
#include "shell/ui/widgets/BasicButton.h"

class GameInfo;

class PlayWindow : public Popup {
  public:
    // The menu's words for the modes, in the menu's order (kGameModeMenuOrder).
    std::array<std::string, kGameModeMenuOrder.size()> Difficultty = [] {
        std::array<std::string, kGameModeMenuOrder.size()> labels;
        for (std::size_t i = 0; i < labels.size(); ++i) labels[i] = gameModeName(kGameModeMenuOrder[i]).label;
        return labels;
    }();
    int diffNumb = 0;  // the shown mode's place in the menu's order
    GameModeType chosenMode() const {
        return kGameModeMenuOrder[static_cast<std::size_t>(std::clamp(diffNumb, 0, lastIndex()))];
    }
    engine::Text* DiffTxt = nullptr;
    BasicButton* prevBtn = nullptr;
    BasicButton* nextBtn = nullptr;
    engine::CanvasGroup* prevImg = nullptr;
    engine::CanvasGroup* nextImg = nullptr;
    std::vector<engine::GameObject*> pieceColor;  // in PlayAsType order: white, black, auto
    engine::GameObject* Selected = nullptr;       // the marker on the chosen colour
    // The colour's caption and row: a game between two players has no colour to choose.
    std::vector<engine::GameObject*> playAsParts;
    BasicButton* playBtn = nullptr;   // hide(true)
    BasicButton* closeBtn = nullptr;  // hide(false)

    // Where the chosen mode and colour are kept; unset, the application controller's settings record.
    GameInfo* gameInfo = nullptr;
    // Starts the chosen game once the picker has slid away. Unset: an advertisement when an advertising
    // manager exists, a fade-out of 0.15 s, then the game scene through the application controller.
    std::function<void()> OnStartGame;
    // Runs when the close button has taken the picker away (the result window comes back).
    std::function<void()> OnClose;
    // Whether a level holds an unfinished saved game; Play on such a level asks before replacing it.
    std::function<bool(GameModeType)> HasUnfinishedGame;
    static void StartGameScene();

    // Opens on the current mode and colour choice; writes nothing.
    void show();
    void setGameDiff(bool next);
    // A tap on a colour: marks it; Play stores it as the choice for new games, Close forgets it.
    void setPieceColor(int piece);
    // Play (true): asks first when the chosen level holds an unfinished game, then slides away and
    // starts it. Close (false): slides away and runs OnClose.
    void hide(bool startGame);
    // Goes at once, starting nothing (the game went on after an undo).
    void close();
    // Whether the question about an unfinished game waits for an answer.
    bool isAsking() const { return _asking; }

  protected:
    void Awake() override;

  private:
    GameInfo* info() const;
    void markPieceColor(int piece);
    void slideAway(bool startGame);
    void showPlayAs();
    int lastIndex() const { return static_cast<int>(Difficultty.size()) - 1; }
    float prevOpacity() const { return diffNumb != 0 ? 1.f : 0.5f; }
    float nextOpacity() const { return diffNumb == lastIndex() ? 0.5f : 1.f; }
    // Keeps the marked colour as "Play as" (a refused write is told by a toast).
    void storePlayAs();
    bool _leaving = false;
    bool _asking = false;
    int _chosenPlayAs = -1;  // the colour tapped since the picker opened, -1 for none
};
