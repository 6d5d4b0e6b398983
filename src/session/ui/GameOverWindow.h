#pragma once
// The end-of-game window: the result, the time played and the mode's best time; its continue action
// leads to the mode and colour picker.
#include <string>

#include "session/ui/Popup.h"
#include "shell/ui/widgets/BasicButton.h"

class PlayWindow;

class GameOverWindow : public Popup {
  public:
    engine::Text* titleTxt = nullptr;
    engine::Text* timeValueTxt = nullptr;
    engine::Text* BestTimeValueTxt = nullptr;
    engine::Image* resultImage = nullptr;   // bright for a win, dimmed for a loss or a draw
    BasicButton* continueButton = nullptr;  // calls hide()
    PlayWindow* playWindow = nullptr;       // the picker that follows

    // bestTimeValue 2147483647 (no best time yet) shows "--:--".
    void show(const std::string& title, float timeValue, float bestTimeValue);
    // The continue action: the panel shrinks away, then the picker opens and this window hides.
    void hide();
    // Closes at once without leading to the picker (the game goes on after an undo or a new game).
    void close();

  protected:
    void Awake() override;

  private:
    bool _leaving = false;
};
