/*
 * Shows taken pieces as a row of glyph images with a lead label after the last one. SetMaterial
 * fills the label and a pool of images kept between calls, then hands over to layout, which works
 * out the spacing from the row's current size. Layout can also run alone when only that size has
 * changed.
 */
#include "session/ui/MaterialView.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "board_view/ChessUtils.h"
#include "shell/ui/kit/UiKit.h"

namespace {
// leadText returns a reference, so its empty answer must be an object that outlives the call.
const std::string kNone;
}

void MaterialView::SetMaterial(const std::vector<int>& taken, int lead) {
    if (!_lead) {
        _lead = ui::text(gameObject(), "Lead", "", {0, 0}, {100, gameObject()->transform.size.y}, 34,
                         ui::color::accent, true, engine::TextAnchor::MiddleLeft);
    }
    _lead->text = lead > 0 ? "+" + std::to_string(lead) : std::string();
    // The lead is already updated here, as it can change while the pieces stay the same.
    if (taken == _taken && !_glyphs.empty()) return layout();
    _taken = taken;
    while (_glyphs.size() < _taken.size()) {
        auto* img = ui::rect(gameObject(), "Taken" + std::to_string(_glyphs.size()), {0, 0}, {40, 40})
                        ->addComponent<engine::Image>();
        img->raycastTarget = false;
        img->preserveAspect = true;
        _glyphs.push_back(img);
    }
    // The pool never shrinks: images beyond the current count are hidden and used again by a
    // longer list.
    for (std::size_t i = 0; i < _glyphs.size(); ++i) {
        const bool used = i < _taken.size();
        _glyphs[i]->gameObject()->SetActive(used);
        if (used) _glyphs[i]->sprite = ChessUtils::getPieceResouce(_taken[i]);
    }
    layout();
}

const std::string& MaterialView::leadText() const {
    return _lead ? _lead->text : kNone;
}

void MaterialView::layout() {
    const float width = gameObject()->transform.size.x;
    const float kGlyph = gameObject()->transform.size.y;
    for (engine::Image* g : _glyphs) g->gameObject()->transform.size = {kGlyph, kGlyph};
    if (_lead) {
        _lead->gameObject()->transform.size = {100, kGlyph};
        _lead->fontSize = std::max(26, int(kGlyph * 0.6f));
    }
    // Glyphs of one kind overlap a little, a new kind starts a little apart; all of them squeeze
    // together when a long row would run past the lead's place.
    float step = kGlyph * 0.62f, gap = kGlyph * 0.3f;
    float needed = kGlyph;
    for (std::size_t i = 1; i < _taken.size(); ++i)
        needed += step + (std::abs(_taken[i]) != std::abs(_taken[i - 1]) ? gap : 0);
    const float room = width - 90;
    // Only the part after the first glyph shrinks. With height 100 and width 267, three glyphs of
    // two kinds need 100 + 62 + 92 = 254 but have 177, so k = 77 / 154 = 0.5 and the row ends
    // exactly at 177.
    if (needed > room && needed > kGlyph) {
        const float k = (room - kGlyph) / (needed - kGlyph);
        step *= k;
        gap *= k;
    }
    float x = -width / 2 + kGlyph / 2;
    for (std::size_t i = 0; i < _taken.size(); ++i) {
        if (i > 0) x += step + (std::abs(_taken[i]) != std::abs(_taken[i - 1]) ? gap : 0);
        _glyphs[i]->gameObject()->transform.localPosition = {x, 0};
    }
    const float leadX = _taken.empty() ? -width / 2 : x + kGlyph / 2 + 8;
    if (_lead) _lead->gameObject()->transform.localPosition = {leadX + 50, 0};
}

MaterialView* buildMaterial(const std::string& name, engine::GameObject* card, engine::Vec2 position,
                            engine::Vec2 size) {
    // `position` is the left edge while the rectangle is placed by its centre, hence the half
    // width.
    engine::GameObject* root = ui::rect(card, name, {position.x + size.x / 2, position.y}, size);
    auto* view = root->addComponent<MaterialView>();
    view->SetMaterial({}, 0);
    return view;
}
