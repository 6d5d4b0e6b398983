#pragma once
// Who answers the back key. Open popups stack up in the order they open; one press goes to the topmost
// popup only, and to the screen controller only when no popup is open. A popup that must not be
// dismissed (a required choice) stays on the stack and ignores the press, so nothing under it acts.
//
// Popups push themselves when they become active and remove themselves when they go inactive or away;
// everything that reacts to the back key asks Claim() first.
#include "platform/engine/GameObject.h"

class BackKeyStack {
  public:
    static void Push(engine::Component* popup);
    static void Remove(engine::Component* popup);
    // The topmost open popup, or none.
    static engine::Component* Top();
    // True for the one asker that answers this frame's press: the topmost popup, or, with none open,
    // the first asker that is no popup. False without a press, and for every later asker in the frame.
    static bool Claim(engine::Component* asker);
};
