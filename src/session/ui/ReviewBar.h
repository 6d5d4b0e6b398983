#pragma once
// The review and board controls of the game screen: step back and forward through the game's
// positions, turn the board, and bring back a result window that was put aside. The buttons are
// "ReviewBack", "ReviewForward", "Flip" and "ShowResult" under the bar's root "ReviewBar", each placed
// by the screen's layout; "PutAside" sits on the result window's panel.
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

    // What can be done now; ShowResult is there only while a result is put aside.
    void SetState(bool canStepBack, bool canStepForward, bool resultAside);

  private:
    int _state = -1;
};

// The buttons under `parent` (the layout places them), and the put-aside button on `resultWindow`'s panel.
ReviewBar* buildReviewBar(engine::GameObject* parent, GameOverWindow* resultWindow);
