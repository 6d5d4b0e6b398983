/*
 * Grants a frame's back-key press to one asker at most, using a process-wide list of popups. The
 * list is reached through state(), which first empties it for a new engine and drops null
 * references.
 */
#include "shell/scenes/BackKeyStack.h"

#include <vector>

#include "platform/engine/Engine.h"

namespace {

struct State {
    unsigned long long generation = 0;
    std::vector<engine::Ref<engine::Component>> popups;  // top at the end
    bool answered = false;
    unsigned long long answeredFrame = 0;
};

// Process-wide, but each Engine starts with an empty stack (tests make one Engine per case).
State& state() {
    static State s;
    const unsigned long long generation = engine::Engine::generation();
    if (s.generation != generation) s = State{generation, {}, false, 0};
    std::erase_if(s.popups, [](const engine::Ref<engine::Component>& p) { return !p; });
    return s;
}

}  // namespace

void BackKeyStack::Push(engine::Component* popup) {
    if (!popup) return;
    State& s = state();
    // Pushing a popup that is already listed moves it to the top rather than entering it twice:
    // with A, B open, Push(A) leaves B, A.
    std::erase(s.popups, popup);
    s.popups.emplace_back(popup);
}

void BackKeyStack::Remove(engine::Component* popup) {
    std::erase(state().popups, popup);
}

engine::Component* BackKeyStack::Top() {
    const State& s = state();
    return s.popups.empty() ? nullptr : s.popups.back().get();
}

bool BackKeyStack::Claim(engine::Component* asker) {
    if (!engine::input().backKeyDown()) return false;
    State& s = state();
    const unsigned long long frame = engine::Engine::current().time().frameCount;
    // The flag is not cleared between frames, so the frame number limits it: a claim in frame 7
    // refuses later askers in frame 7 but not in frame 8.
    if (s.answered && s.answeredFrame == frame) return false;
    if (!s.popups.empty() && !(s.popups.back() == asker)) return false;
    s.answered = true;
    s.answeredFrame = frame;
    return true;
}
