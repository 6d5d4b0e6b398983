/*
 * Lays out a game's moves and their numbers as one scrolling strip or as wrapped lines. SetMoves
 * fills two pools of entries, flow gives each entry a place in content coordinates, and layout
 * subtracts the scroll and hides what does not fit. Marking a ply, dragging and resizing change
 * the shared scroll and end in layout too. Flow must run before anything that reads the content
 * length or an entry's place.
 */
#include "session/ui/MoveListView.h"

#include <algorithm>
#include <cmath>

#include "shell/ui/kit/UiKit.h"

namespace {

constexpr float kPad = 18;       // space at the strip's ends
constexpr float kGap = 10;       // space between entries
constexpr float kMovePad = 14;   // room left and right of a move's text inside its mark
constexpr float kDragSlop = 12;  // how far a press moves before it scrolls
constexpr float kRow = 56;       // a line of the list
const engine::Color kNumberColor = engine::Color::rgba8(0xB8, 0xC4, 0xDA);
const engine::Color kShownColor = engine::Color::rgba8(0x69, 0xF0, 0xAE, 110);

// The strip has no text measure: the width of bold text of kFontSize is close to this per character
// (digits and letters of the notation are all of similar width).
float textWidth(const std::string& s) {
    return static_cast<float>(s.size()) * MoveListView::kFontSize * 0.6f;
}

}  // namespace

// Grows the pool up to `index` and returns that entry; existing objects are reused. Growing can
// move the entries in memory, so a returned reference holds only until the next call for the same
// pool. SetMoves may hold two at once because they come from different pools.
MoveListView::Entry& MoveListView::make(std::vector<Entry>& pool, std::size_t index,
                                        const std::string& prefix, bool move) {
    while (pool.size() <= index) {
        Entry e;
        const std::string name = prefix + std::to_string(pool.size() + 1);
        e.object = ui::rect(gameObject(), name, {0, 0}, {10, kRow});
        if (move) {
            e.back = e.object->addComponent<engine::Image>();
            e.back->color = engine::Color::clear();
        }
        e.label = ui::text(e.object, "Text", "", {0, 0}, {10, kRow}, kFontSize,
                           move ? engine::Color::white() : kNumberColor, move);
        pool.push_back(e);
    }
    return pool[index];
}

// Plies count from 0 here, but from 1 in _shown, entry and reveal. When Black begins, ply 0 has a
// number of its own and so does ply 1, White's first move.
bool MoveListView::numbered(std::size_t ply) const {
    return ply == 0 || (ply + (_blackFirst ? 1 : 0)) % 2 == 0;
}

// Index into _numbers, not the printed number. When Black begins at move 80, plies 0, 1, 2 give 0,
// 1, 1, printed as "80..." and "81." with ply 2 sharing the latter.
std::size_t MoveListView::numberOf(std::size_t ply) const {
    return (ply + (_blackFirst ? 1 : 0)) / 2;
}

void MoveListView::SetMoves(const std::vector<std::string>& san, int firstMoveNumber, bool blackMovesFirst) {
    // Compared before _san is replaced. A list of the same length or shorter keeps its scroll,
    // which layout then clamps to the new content.
    const bool grew = san.size() > _san.size();
    _san = san;
    _firstNumber = firstMoveNumber;
    _blackFirst = blackMovesFirst;
    for (std::size_t i = 0; i < san.size(); ++i) {
        if (numbered(i)) {
            Entry& no = make(_numbers, numberOf(i), "No", false);
            no.label->text = std::to_string(_firstNumber + static_cast<int>(numberOf(i))) +
                             (i == 0 && _blackFirst ? "..." : ".");
            no.width = textWidth(no.label->text);
        }
        Entry& mv = make(_moves, i, "Ply", true);
        mv.label->text = san[i];
        // The padding is part of the width, so the mark and the tap area include it: "Nf3" takes 3
        // * 34 * 0.6 + 28 = 89.2.
        mv.width = textWidth(san[i]) + 2 * kMovePad;
    }
    flow();
    if (_shown > static_cast<int>(san.size())) _shown = 0;
    // maxScroll depends on the content length that flow has just set.
    if (grew) _scroll = maxScroll();
    layout();
}

void MoveListView::SetShownPly(int ply) {
    // Ply 0 clears the mark and leaves the scroll alone, since reveal ignores it.
    _shown = std::clamp(ply, 0, static_cast<int>(_san.size()));
    reveal(_shown);
    layout();
}

void MoveListView::flow() {
    const engine::Vec2 size = gameObject()->transform.size;
    _flowSize = size;
    // A strip with room for two lines or more wraps by whole moves and scrolls up and down.
    _multiLine = size.y >= 2 * kRow;
    float x = kPad;
    int row = 0;
    for (std::size_t i = 0; i < _san.size(); ++i) {
        if (numbered(i)) {
            Entry& no = _numbers[numberOf(i)];
            // A line breaks only before a number, and the width tested covers the number and the
            // moves that belong to it, so they stay together. At the start of a line there is no
            // break, or a group wider than the list would leave an empty line behind.
            if (_multiLine && x > kPad) {
                float whole = no.width + kGap / 2 + _moves[i].width;
                if (i + 1 < _san.size() && !numbered(i + 1)) whole += kGap + _moves[i + 1].width;
                if (x + whole > size.x - kPad) {
                    x = kPad;
                    ++row;
                }
            }
            no.x = x;
            no.row = row;
            x += no.width + kGap / 2;
        }
        Entry& mv = _moves[i];
        mv.x = x;
        mv.row = row;
        x += mv.width + kGap;
    }
    // Five lines make 36 + 5 * 56 = 316. On a single strip x already includes the gap after the
    // last move, which is taken off again.
    _contentLength =
        _multiLine ? 2 * kPad + static_cast<float>(_san.empty() ? 0 : row + 1) * kRow : x + kPad - kGap;
}

float MoveListView::viewLength() const {
    const engine::Vec2 size = gameObject()->transform.size;
    return _multiLine ? size.y : size.x;
}

float MoveListView::maxScroll() const {
    return std::max(0.f, _contentLength - viewLength());
}

engine::GameObject* MoveListView::entry(int ply) const {
    // Checked against the moves, not the pool, which may still hold entries from a longer list.
    if (ply < 1 || ply > static_cast<int>(_san.size())) return nullptr;
    return _moves[static_cast<std::size_t>(ply - 1)].object;
}

bool MoveListView::entryVisible(int ply) const {
    engine::GameObject* e = entry(ply);
    return e && e->activeSelf();
}

void MoveListView::clampScroll() {
    _scroll = std::clamp(_scroll, 0.f, maxScroll());
}

void MoveListView::reveal(int ply) {
    if (ply < 1 || ply > static_cast<int>(_san.size())) return;
    const Entry& e = _moves[static_cast<std::size_t>(ply - 1)];
    const float view = viewLength();
    if (_multiLine) {
        // Scrolls just far enough to show the line with its padding. In a view 200 high at scroll
        // 0, row 4 has its top at 242 and needs 316, so the scroll becomes 116.
        const float top = kPad + static_cast<float>(e.row) * kRow;
        if (top - kPad < _scroll) _scroll = top - kPad;
        if (top + kRow + kPad > _scroll + view) _scroll = top + kRow + kPad - view;
        return clampScroll();
    }
    // Its move number comes into sight with it.
    const std::size_t index = static_cast<std::size_t>(ply - 1);
    const float left = numbered(index) ? _numbers[numberOf(index)].x : e.x;
    if (left - kPad < _scroll) _scroll = left - kPad;
    if (e.x + e.width + kPad > _scroll + view) _scroll = e.x + e.width + kPad - view;
    clampScroll();
}

void MoveListView::layout() {
    // A new size can change the wrapping and even the scroll direction, so the old scroll means
    // little; the shown move, or else the last one, is brought back into sight.
    if (gameObject()->transform.size.x != _flowSize.x || gameObject()->transform.size.y != _flowSize.y) {
        flow();
        reveal(_shown > 0 ? _shown : static_cast<int>(_san.size()));
    }
    clampScroll();
    const float width = _flowSize.x;
    const float height = _flowSize.y;
    const float line = _multiLine ? kRow : height;
    // Walks the whole pool, so that entries past `used`, left from a longer list, get hidden. The
    // half unit of tolerance keeps rounding from hiding an entry that fits exactly.
    const auto place = [&](std::vector<Entry>& pool, std::size_t used) {
        for (std::size_t i = 0; i < pool.size(); ++i) {
            Entry& e = pool[i];
            // Nothing clips the strip: an entry shows only while it fits inside it whole.
            bool inside = i < used;
            engine::Vec2 at;
            if (_multiLine) {
                const float top = kPad + static_cast<float>(e.row) * kRow - _scroll;
                inside = inside && top >= -0.5f && top + kRow <= height + 0.5f;
                // Content runs down from the top left, while local positions are measured from the
                // strip's centre with y upwards.
                at = {-width / 2 + e.x + e.width / 2, height / 2 - top - kRow / 2};
            } else {
                const float left = e.x - _scroll;
                inside = inside && left >= -0.5f && left + e.width <= width + 0.5f;
                at = {-width / 2 + left + e.width / 2, 0};
            }
            e.object->SetActive(inside);
            if (!inside) continue;
            e.object->transform.localPosition = at;
            e.object->transform.size = {e.width, line - 12};
            e.label->gameObject()->transform.size = {e.width, line};
        }
    };
    place(_moves, _san.size());
    place(_numbers, _san.empty() ? 0 : numberOf(_san.size() - 1) + 1);
    for (std::size_t i = 0; i < _moves.size(); ++i)
        if (_moves[i].back)
            _moves[i].back->color = static_cast<int>(i) + 1 == _shown ? kShownColor : engine::Color::clear();
}

void MoveListView::Update(float) {
    // Catches a resize made from outside. Layout stores the new size through flow, so this runs
    // once per change.
    if (gameObject()->transform.size.x != _flowSize.x || gameObject()->transform.size.y != _flowSize.y)
        layout();
}

void MoveListView::OnPointerDown(const engine::PointerEventData& e) {
    const engine::Vec2 local = gameObject()->transform.screenToLocal(e.position);
    // Holds the y coordinate when the list has several lines, as the drag is then measured
    // vertically.
    _pressX = _multiLine ? local.y : local.x;
    _pressScroll = _scroll;
    _pressMoved = false;
}

void MoveListView::OnDrag(const engine::PointerEventData& e) {
    const engine::Vec2 local = gameObject()->transform.screenToLocal(e.position);
    // Lines follow the finger up (y grows upwards); a strip follows it sideways.
    const float d = _multiLine ? -(local.y - _pressX) : local.x - _pressX;
    if (!_pressMoved && std::fabs(d) < kDragSlop) return;
    _pressMoved = true;
    // Measured from the scroll at the press, not from the last event, so clamping at an end does
    // not add up. A finger 30 to the left gives d = -30 and scrolls 30 further on.
    _scroll = _pressScroll - d;
    layout();
}

void MoveListView::OnPointerClick(const engine::PointerEventData& e) {
    if (_pressMoved) return;
    // The hit may be an entry's label, so the walk climbs to the strip's direct child. A press on
    // the backing or on a move number matches no move and does nothing.
    for (engine::GameObject* o = e.hit; o && o != gameObject(); o = o->parent()) {
        if (o->parent() != gameObject()) continue;
        for (std::size_t i = 0; i < _moves.size() && i < _san.size(); ++i)
            if (_moves[i].object == o) {
                if (OnPlyTapped) OnPlyTapped(static_cast<int>(i) + 1);
                return;
            }
    }
}

MoveListView* buildMoveList(engine::GameObject* parent, engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject* root = ui::rect(parent, "MoveList", position, size);
    auto* back = root->addComponent<engine::Image>();
    back->color = engine::Color::rgba8(0x10, 0x14, 0x18, 150);
    // The backing takes the presses, so the strip scrolls from anywhere on it.
    back->raycastTarget = true;
    return root->addComponent<MoveListView>();
}
