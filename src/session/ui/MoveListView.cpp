#include "session/ui/MoveListView.h"

#include <algorithm>
#include <cmath>

#include "session/ui/GameScreenKit.h"

namespace {

constexpr float kPad = 18;       // space at the strip's ends
constexpr float kGap = 10;       // space between entries
constexpr float kMovePad = 14;   // room left and right of a move's text inside its mark
constexpr float kDragSlop = 12;  // how far a press moves before it scrolls
const engine::Color kNumberColor = engine::Color::rgba8(0xB8, 0xC4, 0xDA);
const engine::Color kShownColor = engine::Color::rgba8(0x69, 0xF0, 0xAE, 110);

// The strip has no text measure: the width of bold text of kFontSize is close to this per character
// (digits and letters of the notation are all of similar width).
float textWidth(const std::string& s) {
    return static_cast<float>(s.size()) * MoveListView::kFontSize * 0.6f;
}

}  // namespace

MoveListView::Entry& MoveListView::make(std::vector<Entry>& pool, std::size_t index,
                                        const std::string& prefix, bool move) {
    while (pool.size() <= index) {
        Entry e;
        const std::string name = prefix + std::to_string(pool.size() + 1);
        e.object = game_screen_kit::rect(name, gameObject(), {0, 0}, {10, gameObject()->transform.size.y});
        if (move) {
            e.back = e.object->addComponent<engine::Image>();
            e.back->color = engine::Color::clear();
        }
        e.label = game_screen_kit::text("Text", e.object, {0, 0}, {10, gameObject()->transform.size.y}, "",
                                        kFontSize, move, engine::TextAnchor::MiddleCenter,
                                        move ? engine::Color::white() : kNumberColor);
        pool.push_back(e);
    }
    return pool[index];
}

void MoveListView::SetMoves(const std::vector<std::string>& san) {
    const bool grew = san.size() > _san.size();
    _san = san;
    float x = kPad;
    for (std::size_t i = 0; i < san.size(); ++i) {
        if (i % 2 == 0) {
            Entry& no = make(_numbers, i / 2, "No", false);
            no.label->text = std::to_string(i / 2 + 1) + ".";
            no.x = x;
            no.width = textWidth(no.label->text);
            x += no.width + kGap / 2;
        }
        Entry& mv = make(_moves, i, "Ply", true);
        mv.label->text = san[i];
        mv.x = x;
        mv.width = textWidth(san[i]) + 2 * kMovePad;
        x += mv.width + kGap;
    }
    _contentWidth = x + kPad - kGap;
    if (_shown > static_cast<int>(san.size())) _shown = 0;
    if (grew) _scroll = maxScroll();
    layout();
}

void MoveListView::SetShownPly(int ply) {
    _shown = std::clamp(ply, 0, static_cast<int>(_san.size()));
    reveal(_shown);
    layout();
}

float MoveListView::maxScroll() const {
    return std::max(0.f, _contentWidth - gameObject()->transform.size.x);
}

engine::GameObject* MoveListView::entry(int ply) const {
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
    const float view = gameObject()->transform.size.x;
    // Its move number comes into sight with it.
    const float left = ply % 2 == 1 ? _numbers[static_cast<std::size_t>(ply / 2)].x : e.x;
    if (left - kPad < _scroll) _scroll = left - kPad;
    if (e.x + e.width + kPad > _scroll + view) _scroll = e.x + e.width + kPad - view;
    clampScroll();
}

void MoveListView::layout() {
    clampScroll();
    _laidOutSize = gameObject()->transform.size;
    const float view = _laidOutSize.x;
    const float height = _laidOutSize.y;
    const auto place = [&](std::vector<Entry>& pool, std::size_t used) {
        for (std::size_t i = 0; i < pool.size(); ++i) {
            Entry& e = pool[i];
            const float left = e.x - _scroll;
            // Nothing clips the strip: an entry shows only while it fits inside it whole.
            const bool inside = i < used && left >= -0.5f && left + e.width <= view + 0.5f;
            e.object->SetActive(inside);
            if (!inside) continue;
            e.object->transform.localPosition = {-view / 2 + left + e.width / 2, 0};
            e.object->transform.size = {e.width, height - 12};
            e.label->gameObject()->transform.size = {e.width, height};
        }
    };
    place(_moves, _san.size());
    place(_numbers, (_san.size() + 1) / 2);
    for (std::size_t i = 0; i < _moves.size(); ++i)
        if (_moves[i].back)
            _moves[i].back->color = static_cast<int>(i) + 1 == _shown ? kShownColor : engine::Color::clear();
}

void MoveListView::Update(float) {
    if (gameObject()->transform.size.x != _laidOutSize.x || gameObject()->transform.size.y != _laidOutSize.y)
        layout();
}

void MoveListView::OnPointerDown(const engine::PointerEventData& e) {
    _pressX = gameObject()->transform.screenToLocal(e.position).x;
    _pressScroll = _scroll;
    _pressMoved = false;
}

void MoveListView::OnDrag(const engine::PointerEventData& e) {
    const float dx = gameObject()->transform.screenToLocal(e.position).x - _pressX;
    if (!_pressMoved && std::fabs(dx) < kDragSlop) return;
    _pressMoved = true;
    _scroll = _pressScroll - dx;
    layout();
}

void MoveListView::OnPointerClick(const engine::PointerEventData& e) {
    if (_pressMoved) return;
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
    engine::GameObject* root = game_screen_kit::rect("MoveList", parent, position, size);
    auto* back = root->addComponent<engine::Image>();
    back->color = engine::Color::rgba8(0x10, 0x14, 0x18, 150);
    // The backing takes the presses, so the strip scrolls from anywhere on it.
    back->raycastTarget = true;
    return root->addComponent<MoveListView>();
}
