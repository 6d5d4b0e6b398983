#pragma once
// The end-of-game window: the result, the time played and the mode's best time; its continue action
// leads to the mode and colour picker.
#include <string>
#include <utility>

#include "session/ui/Popup.h"
#include "shell/ui/widgets/BasicButton.h"

class PlayWindow;

class GameOverWindow : public Popup {
  public:
    engine::Text* titleTxt = nullptr;
    engine::Text* reasonTxt = nullptr;  // the second line: why a draw is one
    engine::Text* timeValueTxt = nullptr;
    engine::Text* BestTimeValueTxt = nullptr;
    engine::Image* resultImage = nullptr;   // bright for a win, dimmed for a loss or a draw
    BasicButton* continueButton = nullptr;  // calls hide()
    BasicButton* copyPgnButton = nullptr;   // wired by the session
    engine::Text* noteTxt = nullptr;        // a line under the times ("Hints used")
    PlayWindow* playWindow = nullptr;       // the picker that follows

    // bestTimeValue 2147483647 (no best time yet) shows "--:--". `reason` is the second line (empty for
    // none); `win` shows the emblem bright.
    void show(const std::string& title, const std::string& reason, float timeValue, float bestTimeValue,
              bool win);
    // The same without a second line, bright for "You Win".
    void show(const std::string& title, float timeValue, float bestTimeValue) {
        show(title, "", timeValue, bestTimeValue, title == "You Win");
    }
    // The line under the times for the next show (empty: none). Kept for reopen().
    void setNote(const std::string& note);
    const std::string& note() const { return _note; }
    // Shows the last result again (the picker's close button comes back here).
    void reopen();
    // The continue action: the panel shrinks away, then the picker opens and this window hides.
    void hide();
    // Closes at once without leading to the picker (the game goes on after an undo or a new game).
    void close();

    // The heights (bottom, top, in canvas units) its rows take once shown, from the title to the
    // lowest line, whatever its opening animation shows now.
    std::pair<float, float> rowsBand() const;

    // What the window says, as shown (also while it is hidden again on the way to the picker).
    const std::string& title() const { return _title; }
    const std::string& reason() const { return _reason; }

  protected:
    void Awake() override;

  private:
    bool _leaving = false;
    std::string _title;
    std::string _reason;
    std::string _note;
    float _time = 0;
    float _best = 0;
    bool _win = false;
};
