#pragma once
// The move list: the game's moves in algebraic notation, numbered ("1. e4 e5 2. Nf3"), on one strip
// that follows the latest move and scrolls back under a dragging finger; a list with room for two
// lines or more wraps by whole moves and scrolls up and down. A tap on a move asks for the
// position after it. The entries are the strip's own children "Ply<N>" (N from 1), so a driver can
// find and tap them by name; the strip's position and size are the layout's to set.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Widgets.h"

class MoveListView : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IDragHandler,
                     public engine::IPointerClickHandler {
  public:
    static constexpr int kFontSize = 34;

    // The ply whose move was tapped (1 = White's first move).
    std::function<void(int ply)> OnPlyTapped;

    // The moves' texts in order, numbered from firstMoveNumber ("80... Kd7" when Black makes the first
    // one). Moves added since the last call bring the strip to its end.
    void SetMoves(const std::vector<std::string>& san, int firstMoveNumber = 1, bool blackMovesFirst = false);
    // Marks the move whose position the board shows (0: none) and brings it into sight.
    void SetShownPly(int ply);

    int shownPly() const { return _shown; }
    float scroll() const { return _scroll; }
    float maxScroll() const;
    // The entry of a ply, or null.
    engine::GameObject* entry(int ply) const;
    // Whether that entry is inside the strip, where it can be seen and tapped.
    bool entryVisible(int ply) const;

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnPointerClick(const engine::PointerEventData& e) override;

  protected:
    void Update(float deltaTime) override;

  private:
    struct Entry {
        engine::GameObject* object = nullptr;  // "Ply<N>" or "No<K>"
        engine::Image* back = nullptr;         // the mark of the shown move (moves only)
        engine::Text* label = nullptr;
        float x = 0;  // left edge along the strip's content (along its line)
        int row = 0;  // its line, when the list has several
        float width = 0;
    };
    // Whether a ply (0 for the first) has a move number before it, and which entry that is.
    bool numbered(std::size_t ply) const;
    std::size_t numberOf(std::size_t ply) const;
    void flow();
    void layout();
    float viewLength() const;
    Entry& make(std::vector<Entry>& pool, std::size_t index, const std::string& prefix, bool move);
    void clampScroll();
    void reveal(int ply);

    std::vector<Entry> _moves;    // one per ply, in order
    std::vector<Entry> _numbers;  // one per move number
    std::vector<std::string> _san;
    int _firstNumber = 1;
    bool _blackFirst = false;
    float _contentLength = 0;  // along the scrolling direction
    bool _multiLine = false;
    float _scroll = 0;
    int _shown = 0;
    engine::Vec2 _flowSize;  // the size the entries were placed for
    // A press: where it went down (strip coordinates) and the scroll then; a press that moved is a
    // scroll, not a tap.
    float _pressX = 0;
    float _pressScroll = 0;
    bool _pressMoved = false;
};

// The strip with its backing, under `parent` at `position` with `size`; named "MoveList".
MoveListView* buildMoveList(engine::GameObject* parent, engine::Vec2 position, engine::Vec2 size);
