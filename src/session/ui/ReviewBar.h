#pragma once
// The review and board controls of the game screen: step back and forward through the game's
// positions, turn the board, and bring back a result window that was put aside. The buttons are
// "ReviewBack", "ReviewForward", "Flip" and "ShowResult" under the bar's root "ReviewBar", each placed
// by the screen's layout; "PutAside" sits on the result window's panel.
#include <string>
#include <vector>

#include "platform/engine/Widgets.h"
#include "shell/ui/widgets/BasicButton.h"

class GameOverWindow;

class ReviewBar : public engine::Component {
  public:
    BasicButton* ReviewBack = nullptr;
    BasicButton* ReviewForward = nullptr;
    BasicButton* Flip = nullptr;
    BasicButton* ShowResult = nullptr;
    BasicButton* PutAside = nullptr;  // on the result window

    // While an earlier position is shown, what it is ("Reviewing 12. Nf3"), in the place of the parts
    // in `hiddenWhileReviewing` (the screen's title and clock).
    engine::Text* Status = nullptr;
    std::vector<engine::GameObject*> hiddenWhileReviewing;

    // What can be done now; ShowResult is there only while a result is put aside.
    void SetState(bool canStepBack, bool canStepForward, bool resultAside);
    // Empty: not reviewing.
    void ShowReviewing(const std::string& what);

  private:
    int _state = -1;
};

// The buttons under `parent` (the layout places them), and the put-aside button on `resultWindow`'s panel.
ReviewBar* buildReviewBar(engine::GameObject* parent, GameOverWindow* resultWindow);
