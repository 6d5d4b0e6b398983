#include "session/ui/GameScreenViews.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board_view/BoardBuilder.h"
#include "board_view/ChessUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine_media/EngineMedia.h"
#include "platform/media/UiSprites.h"
#include "shell/ui/kit/UiKit.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

using ui::color::muted;

constexpr float kCardHeight = 190;  // a card's full height; squat screens make it lower

// One player's card: avatar with its turn ring, name, caption, the "to move" marker and the pieces
// taken. Its parts are placed from its size, which the layout picks for the shape.
struct Card {
    GameObject* root = nullptr;
    engine::Image* back = nullptr;
    engine::Image* glow = nullptr;
    GameObject* turnGo = nullptr;
    std::vector<GameObject*> avatarParts;  // ring, disc, picture
    engine::Text* name = nullptr;
    engine::Text* caption = nullptr;
    engine::Image* avatar = nullptr;
    engine::CanvasGroup* turn = nullptr;
    GameObject* turnObj = nullptr;
    MaterialView* material = nullptr;
    Vec2 size{0, 0};
};

// The room the name and the caption keep, whatever they say: "Computer · Expert" in the caption's
// font, so that the pieces taken never run into the text.
float textRoom(float captionFont) {
    return 18 * captionFont * 0.56f;
}

void sizeCard(Card& c, Vec2 size) {
    if (size == c.size) return;
    c.size = size;
    const float w = size.x, h = size.y;
    const float radius = std::min(40.f, h / 3);
    c.root->transform.size = size;
    c.back->sprite = ui::panelSprite(size, radius, Color::rgba8(0x2E, 0x3A, 0x52, 235),
                                     Color::rgba8(0x1F, 0x27, 0x38, 235), 3, Color::rgba8(0x3D, 0x4D, 0x6D));
    c.turnGo->transform.size = size;
    c.glow->gameObject()->transform.size = size;
    c.glow->sprite =
        ui::panelSprite(size, radius, Color::rgba8(0x69, 0xF0, 0xAE, 18), Color::rgba8(0x69, 0xF0, 0xAE, 8),
                        4, Color::rgba8(0x69, 0xF0, 0xAE, 200));
    const float left = -w / 2, right = w / 2, top = h / 2;
    // A narrow card (a landscape column) keeps the pieces taken on a row of their own at its foot; a
    // wide one has them beside the text.
    const bool narrow = w < 700 && h >= 150;
    const bool low = h < 160;
    const float d = narrow ? std::min(110.f, h * 0.45f) : std::min(140.f, h - 40);
    const float ax = left + 18 + d * 0.6f;
    const float ay = narrow ? top - 12 - d * 0.6f : 0;
    const float parts[] = {d * 164 / 140, d, d * 120 / 140};
    for (std::size_t i = 0; i < c.avatarParts.size(); ++i) {
        c.avatarParts[i]->transform.localPosition = {ax, ay + (i == 2 ? d * 4 / 140 : 0)};
        c.avatarParts[i]->transform.size = {parts[i], parts[i]};
    }
    c.name->fontSize = low || narrow ? 42 : 50;
    c.caption->fontSize = low || narrow ? 28 : 32;
    const float textLeft = ax + d * 0.6f + 18;
    const float marker = narrow || low ? 70 : 300;  // the dot alone, or the dot and "To move"
    const float textW = std::max(120.f, right - (narrow ? 20 : marker + 10) - textLeft);
    const float nameY = narrow ? ay + d * 0.22f : h * 0.14f;
    const float captionY = narrow ? ay - d * 0.3f : -h * 0.2f;
    for (engine::Text* t : {c.name, c.caption}) {
        t->gameObject()->transform.localPosition = {textLeft + textW / 2, t == c.name ? nameY : captionY};
        t->gameObject()->transform.size = {textW, t == c.name ? 64.f : 44.f};
    }
    const float footY = -top + 10 + 30;  // a narrow card's foot row
    c.turnObj->transform.localPosition = {right - marker + 40, narrow ? footY : (low ? 0 : h * 0.18f)};
    if (GameObject* words = c.turnObj->find("Text")) words->SetActive(marker > 100);
    if (!c.material) return;
    GameObject* row = c.material->gameObject();
    float rowLeft, rowRight, rowY, glyph;
    if (narrow) {
        rowLeft = left + 20;
        rowRight = right - marker - 10;
        glyph = std::min(60.f, (ay - d * 0.6f) - (-top + 10) - 8);
        rowY = -top + 10 + glyph / 2;
    } else if (low) {
        rowLeft = textLeft + textRoom(float(c.caption->fontSize)) + 20;
        rowRight = right - marker - 10;
        glyph = std::min(60.f, h * 0.5f);
        rowY = 0;
    } else {
        // under the name, after the caption's room
        rowLeft = textLeft + textRoom(float(c.caption->fontSize)) + 20;
        rowRight = right - 24;
        glyph = std::min(60.f, h * 0.32f);
        rowY = captionY;
    }
    row->transform.size = {std::max(glyph, rowRight - rowLeft), std::max(24.f, glyph)};
    row->transform.localPosition = {rowLeft + row->transform.size.x / 2, rowY};
    c.material->layout();
}

Card playerCard(GameObject* parent, const std::string& name, const std::string& who) {
    engine::Resources& res = engine::resources();
    Card c;
    c.back = ui::picture(parent, name, {0, 0}, {1020, kCardHeight}, nullptr);
    c.root = c.back->gameObject();
    GameObject* card = c.root;
    // The highlight of the player to move: a green ring round the avatar and a bright edge on the card.
    c.turnGo = ui::rect(card, "Turn", {0, 0}, {1020, kCardHeight});
    c.turn = c.turnGo->addComponent<engine::CanvasGroup>();
    c.turn->alpha = 0;
    c.turn->blocksRaycasts = false;
    c.glow = ui::picture(c.turnGo, "Glow", {0, 0}, {1020, kCardHeight}, nullptr);
    c.avatarParts.push_back(
        ui::picture(c.turnGo, "Ring", {-405, 0}, {164, 164}, res.loadSprite("ui/avatar_ring"))->gameObject());
    c.avatarParts.push_back(ui::picture(card, "AvatarBack", {-405, 0}, {140, 140},
                                        engine_media::toSprite(media::disc(140, media::Color::hex(0x4A5A7A),
                                                                           media::Color::hex(0x8FA3C8), 3),
                                                               "disc"))
                                ->gameObject());
    c.avatar = ui::picture(card, "Avatar", {-405, 4}, {120, 120}, nullptr);
    c.avatar->preserveAspect = true;
    c.avatarParts.push_back(c.avatar->gameObject());
    c.name = ui::text(card, "Name", who, {-70, 22}, {500, 64}, 50, Color::white(), true,
                      engine::TextAnchor::MiddleLeft);
    c.caption = ui::text(card, "Caption", who == "AI" ? "Computer" : "Human", {-70, -36}, {500, 44}, 32,
                         muted, false, engine::TextAnchor::MiddleLeft);

    c.turnObj = ui::rect(card, "ToMove", {330, 35}, {300, 80});
    ui::picture(c.turnObj, "Dot", {-110, 0}, {64, 64}, res.loadSprite("ui/turn_indicator"));
    ui::text(c.turnObj, "Text", "To move", {30, 0}, {220, 60}, 36, ui::color::accent, true,
             engine::TextAnchor::MiddleLeft);
    c.turnObj->SetActive(false);
    c.material = buildMaterial("Material", card, {-150, -45}, {620, 46});
    sizeCard(c, {1020, kCardHeight});
    return c;
}

// The top bar: home, the mode and the clock, settings.
struct TopBar {
    BasicButton* home = nullptr;
    BasicButton* settings = nullptr;
    engine::Text* title = nullptr;
    GameObject* clockBack = nullptr;
    engine::Text* clock = nullptr;
    engine::Text* reviewing = nullptr;  // in the title's place while an earlier position is shown
};

// A button the layout sizes, with the face it draws at each size.
struct Sized {
    BasicButton* button = nullptr;
    std::function<engine::SpritePtr(Vec2)> face;
    GameObject* go() const { return button->gameObject(); }
    void resize(Vec2 size) const { ui::reshapeButton(button, size, face(size)); }
};

// Everything the layout places, and where it puts them for a canvas size.
struct Parts {
    Board* board = nullptr;
    Card top, bottom;  // the cards of the side at the top of the board and of the side at its foot
    TopBar bar;
    Sized home, settings, undo;
    std::vector<Sized> actions;  // the row of small buttons: hint, resign, PGN, flip, result
    std::vector<Sized> review;   // back, undo, forward
    MoveListView* moveList = nullptr;
    GameManager* gameManager = nullptr;
    std::vector<GameObject*> windowFits;  // the result window's and the picker's panels' holders
    PlayWindow* picker = nullptr;
};

constexpr float kListLine = 56;
constexpr float kGap = 8;

// The heights of the rows of controls for a canvas: never under a touch target.
struct Rows {
    float touch, bar, actions, review;
};

Rows rowsFor(Vec2 canvas) {
    const float t = ui::touchTarget(canvas);
    return {t, std::max(t, 120.f), std::max(t, 84.f), std::max(t, 110.f)};
}

// A row of buttons of their own widths, centred on `centre` with even gaps (at most `maxGap`) in `width`.
void placeRow(const std::vector<const Sized*>& row, Vec2 centre, float width, float maxGap) {
    float sum = 0;
    for (const Sized* b : row) sum += b->go()->transform.size.x;
    const float gap = row.size() > 1 ? std::clamp((width - sum) / float(row.size() - 1), 6.f, maxGap) : 0;
    float x = centre.x - (sum + gap * float(row.size() - 1)) / 2;
    for (const Sized* b : row) {
        const float w = b->go()->transform.size.x;
        b->go()->transform.localPosition = {x + w / 2, centre.y};
        x += w + gap;
    }
}

std::vector<const Sized*> all(const std::vector<Sized>& v) {
    std::vector<const Sized*> out;
    for (const Sized& s : v) out.push_back(&s);
    return out;
}

// The small buttons share `width` at `height`: each as wide as it may be up to 1.9 times its height.
void sizeActions(const std::vector<const Sized*>& row, float width, float height) {
    const float n = float(row.size());
    const float w = std::clamp((width - (n - 1) * 10) / n, height, height * 1.9f);
    for (const Sized* b : row) b->resize({w, height});
}

void sizeReview(const Parts& p, float height, float undoWidth, float arrowWidth = 0) {
    const float arrow = arrowWidth > 0 ? arrowWidth : std::max(height, 130.f);
    p.review[0].resize({arrow, height});
    p.review[1].resize({undoWidth, height});
    p.review[2].resize({arrow, height});
}

void placeTitle(TopBar& t, Vec2 centre, float width, float height) {
    // The title over the clock; in a low row both close up.
    const float up = std::min(33.f, height / 2 - 35);
    const float down = std::min(47.f, height / 2 - 38);
    const float k = std::min(1.f, width / 240);
    t.title->gameObject()->transform.localPosition = {centre.x, centre.y + up};
    t.title->gameObject()->transform.size.x = width;
    // "TWO PLAYERS" must fit a narrow title, and in a low row its capitals (reaching about 0.4 of the
    // type size below its middle) stay clear of the clock's pill (76 units high).
    const float byWidth = width / (11 * 0.68f);
    const float byHeight = (up + down - 38 * k - 4) / 0.4f;
    t.title->fontSize = int(std::clamp(std::min(byWidth, byHeight), 18.f, 54.f));
    t.clockBack->transform.localPosition = {centre.x, centre.y - down};
    t.clock->gameObject()->transform.localPosition = t.clockBack->transform.localPosition;
    t.clockBack->transform.localScale = {k, k};
    t.clock->gameObject()->transform.localScale = {k, k};
    if (t.reviewing) {
        GameObject* r = t.reviewing->gameObject();
        r->transform.localPosition = centre;
        r->transform.size = {width, std::min(height, 110.f)};
        // "Reviewing 12... Nc6" on one line
        t.reviewing->fontSize = int(std::clamp(width / (19 * 0.62f), 22.f, 44.f));
        t.reviewing->wrap = true;
    }
}

void placeTopBar(Parts& p, Vec2 centre, float width, float height, float buttons) {
    p.home.resize({buttons, buttons});
    p.settings.resize({buttons, buttons});
    p.home.go()->transform.localPosition = {centre.x - width / 2 + buttons / 2, centre.y};
    p.settings.go()->transform.localPosition = {centre.x + width / 2 - buttons / 2, centre.y};
    placeTitle(p.bar, centre, std::min(600.f, width - 2 * buttons - 40), height);
}

void placeBoard(Board* board, Vec2 centre, float side) {
    GameObject* o = board->gameObject();
    o->transform.localPosition = centre;
    const float k = side / (8 * Board::kSquare);
    o->transform.localScale = {k, k};
}

void placeCard(Card& c, Vec2 centre, Vec2 size) {
    sizeCard(c, size);
    c.root->transform.localPosition = centre;
}

void placeList(Parts& p, Vec2 centre, Vec2 size) {
    p.moveList->gameObject()->transform.localPosition = centre;
    p.moveList->gameObject()->transform.size = size;
}

float listHeight(float room) {
    // Whole lines: one strip, or a list of two lines or more with its padding.
    const int lines = std::clamp(int((room - 36) / kListLine), 1, 8);
    return lines == 1 ? kListLine : float(lines) * kListLine + 36;
}

// Walks down a column from `top`, a gap between parts.
struct Stack {
    float y, gap;
    float next(float height) {
        const float centre = y - height / 2;
        y -= height + gap;
        return centre;
    }
};

// The four ways the screen is laid out; each says first how large a board it leaves, and the layout
// takes the one with the largest.
//
// Portrait: from the top the bar, the card of the side at the top, the board across the width, the
// other card, the small buttons, the move list and the review bar.
float portraitSide(const ui::Area& a, const Rows& r, float* cardOut = nullptr) {
    const float rest = r.bar + r.actions + r.review + kListLine + 8 * kGap;
    const float card = std::clamp((a.size.y - rest - a.size.x) / 2, 120.f, kCardHeight);
    if (cardOut) *cardOut = card;
    return std::min(a.size.x, a.size.y - rest - 2 * card);
}

void layoutPortrait(Parts& p, const ui::Area& a, const Rows& r) {
    float card = 0;
    const float side = portraitSide(a, r, &card);
    const float w = a.size.x;
    const float cardW = std::min(1020.f, w - 60);
    const float used = r.bar + r.actions + r.review + 2 * card + side;
    const float spare = a.size.y - used - kListLine - 8 * kGap;
    const float list = listHeight(kListLine + std::min(spare * 0.5f, 4 * kListLine + 36));
    Stack s{a.centre.y + a.size.y / 2 - kGap, (a.size.y - used - list) / 8};
    const float x = a.centre.x;
    placeTopBar(p, {x, s.next(r.bar)}, std::min(w, 1080.f) - 20, r.bar, std::max(r.touch, 120.f));
    placeCard(p.top, {x, s.next(card)}, {cardW, card});
    placeBoard(p.board, {x, s.next(side)}, side);
    placeCard(p.bottom, {x, s.next(card)}, {cardW, card});
    sizeActions(all(p.actions), cardW, r.actions);
    placeRow(all(p.actions), {x, s.next(r.actions)}, cardW, 40);
    placeList(p, {x, s.next(list)}, {cardW, list});
    sizeReview(p, r.review, 340);
    placeRow(all(p.review), {x, s.next(r.review)}, cardW, 40);
}

// Compact portrait (a tablet, a foldable): home, the top card, the title and settings share the first
// row; under the board the other card, then every button in one row, then the move list's strip.
constexpr float kCompactCard = 120;
float compactRowHeight(const Rows& r) {
    return std::max(r.touch, 90.f);
}
bool compactFits(const ui::Area& a, const Rows& r) {
    // back and forward, undo twice as wide, five small buttons 1.3 times as wide as tall
    const float h = compactRowHeight(r);
    return 2 * h + 2 * h + 5 * 1.3f * h + 7 * kGap <= a.size.x - 20;
}
float compactSide(const ui::Area& a, const Rows& r) {
    if (!compactFits(a, r)) return 0;
    const float first = std::max(r.touch, 140.f);
    return std::min(a.size.x - 20,
                    a.size.y - first - kCompactCard - compactRowHeight(r) - kListLine - 6 * kGap);
}

void layoutCompact(Parts& p, const ui::Area& a, const Rows& r) {
    const float side = compactSide(a, r);
    const float first = std::max(r.touch, 140.f), buttons = compactRowHeight(r);
    const float w = std::min(1040.f, a.size.x - 20), x = a.centre.x;
    const float gap = (a.size.y - first - side - kCompactCard - buttons - kListLine) / 6;
    Stack s{a.centre.y + a.size.y / 2 - gap, gap};
    // first row: home, card, title and clock, settings
    const float y = s.next(first);
    const float titleW = 250;
    p.home.resize({r.touch, r.touch});
    p.settings.resize({r.touch, r.touch});
    p.home.go()->transform.localPosition = {x - w / 2 + r.touch / 2, y};
    p.settings.go()->transform.localPosition = {x + w / 2 - r.touch / 2, y};
    const float cardW = w - 2 * r.touch - titleW - 4 * kGap;
    placeCard(p.top, {x - w / 2 + r.touch + kGap + cardW / 2, y}, {cardW, first});
    placeTitle(p.bar, {x + w / 2 - r.touch - kGap - titleW / 2, y}, titleW, first);
    placeBoard(p.board, {x, s.next(side)}, side);
    placeCard(p.bottom, {x, s.next(kCompactCard)}, {w, kCompactCard});
    // every button in one row: back, undo, forward, then the small ones
    const float rowY = s.next(buttons);
    sizeReview(p, buttons, 2.2f * buttons, buttons);
    float fixed = 0;
    for (const Sized& b : p.review) fixed += b.go()->transform.size.x;
    std::vector<const Sized*> row = all(p.review);
    const auto small = all(p.actions);
    sizeActions(small, w - fixed - float(row.size()) * kGap, buttons);
    row.insert(row.end(), small.begin(), small.end());
    placeRow(row, {x, rowY}, w, 24);
    placeList(p, {x, s.next(kListLine)}, {w, kListLine});
}

// Landscape: the board at full height on the left; beside it, from the top, the bar, the card of the
// side at the top, a tall move list, the other card, the small buttons and the review bar. A squarer
// screen narrows the board so the column keeps the room its controls need.
constexpr float kMargin = 20, kColumnMin = 420, kColumnMax = 1020;
float landscapeSide(const ui::Area& a) {
    return std::min(a.size.y - 2 * kMargin, a.size.x - kColumnMin - 3 * kMargin);
}

void layoutLandscape(Parts& p, const ui::Area& a, const Rows& r) {
    const float w = a.size.x, h = a.size.y;
    const float side = landscapeSide(a);
    const float column = std::min(kColumnMax, w - side - 3 * kMargin);
    const float total = side + kMargin + column;
    const float boardX = a.centre.x - total / 2 + side / 2;
    const float colX = a.centre.x - total / 2 + side + kMargin + column / 2;
    placeBoard(p.board, {boardX, a.centre.y}, side);

    // The small buttons in one row when they fit at 1.3 times their height, else in two.
    const bool oneRow = 5 * 1.3f * r.actions + 4 * 10 <= column;
    const float reviewH = column < 600 ? std::max(r.touch, 90.f) : r.review;
    const float actionsH = oneRow ? r.actions : 2 * r.actions + kGap;
    const float room = h - 2 * kMargin - r.bar - actionsH - reviewH - 5 * 12;
    const float card = std::clamp((room - 4 * kListLine) / 2, 150.f, kCardHeight);
    const float list = listHeight(room - 2 * card);
    const float gap = (h - 2 * kMargin - r.bar - 2 * card - actionsH - reviewH - list) / 5;
    Stack s{a.centre.y + h / 2 - kMargin, gap};
    placeTopBar(p, {colX, s.next(r.bar)}, column, r.bar, std::max(r.touch, 120.f));
    placeCard(p.top, {colX, s.next(card)}, {column, card});
    placeList(p, {colX, s.next(list)}, {column, list});
    placeCard(p.bottom, {colX, s.next(card)}, {column, card});
    const float actionsY = s.next(actionsH);
    if (oneRow) {
        sizeActions(all(p.actions), column, r.actions);
        placeRow(all(p.actions), {colX, actionsY}, column, 24);
    } else {
        const auto row = all(p.actions);
        const std::vector<const Sized*> first(row.begin(), row.begin() + 3),
            second(row.begin() + 3, row.end());
        sizeActions(first, column, r.actions);
        for (const Sized* b : second) b->resize(first[0]->go()->transform.size);
        placeRow(first, {colX, actionsY + (r.actions + kGap) / 2}, column, 24);
        placeRow(second, {colX, actionsY - (r.actions + kGap) / 2}, column, 24);
    }
    // a narrow column gives undo the room the arrows can spare
    const float arrow = column < 600 ? reviewH : std::max(reviewH, 130.f);
    sizeReview(p, reviewH, std::min(340.f, column - 2 * arrow - 2 * kGap), arrow);
    placeRow(all(p.review), {colX, s.next(reviewH)}, column, 24);
}

// Square: a band above the board with the top card, home and settings; a band under it with the other
// card, the title and the clock; the buttons and the move list in a narrow column beside the board.
constexpr float kBand = 110;
float squareColumn(const Rows& r) {
    return std::max(2 * r.touch + kGap, 200.f);
}
float squareSide(const ui::Area& a, const Rows& r) {
    if (r.touch > kBand) return 0;
    return std::min(a.size.y - 2 * kBand - 4 * kGap, a.size.x - squareColumn(r) - 3 * kGap);
}

void layoutSquare(Parts& p, const ui::Area& a, const Rows& r) {
    const float side = squareSide(a, r);
    const float w = a.size.x - 2 * kGap;
    const float left = a.centre.x - w / 2, right = a.centre.x + w / 2;
    const float gap = (a.size.y - 2 * kBand - side) / 4;
    Stack s{a.centre.y + a.size.y / 2 - gap, gap};
    const float t = r.touch;
    // top band: card, then home and settings
    const float topY = s.next(kBand);
    const float topCardW = w - 2 * t - 2 * kGap;
    placeCard(p.top, {left + topCardW / 2, topY}, {topCardW, kBand});
    p.home.resize({t, t});
    p.settings.resize({t, t});
    p.home.go()->transform.localPosition = {right - 1.5f * t - kGap, topY};
    p.settings.go()->transform.localPosition = {right - t / 2, topY};
    // the board and the column
    const float midY = s.next(side);
    const float boardX = left + side / 2;
    placeBoard(p.board, {boardX, midY}, side);
    const float colLeft = left + side + kGap, colW = right - colLeft;
    const float colX = colLeft + colW / 2;
    const float bh = t;
    // pairs: back and forward, undo alone, then the small buttons two by two
    std::vector<std::vector<const Sized*>> rows{{&p.review[0], &p.review[2]}, {&p.review[1]}};
    for (std::size_t i = 0; i < p.actions.size(); i += 2) {
        std::vector<const Sized*> row{&p.actions[i]};
        if (i + 1 < p.actions.size()) row.push_back(&p.actions[i + 1]);
        rows.push_back(row);
    }
    const float half = (colW - kGap) / 2;
    float y = midY + side / 2;
    for (const auto& row : rows) {
        for (const Sized* b : row) {
            if (b == &p.review[1])
                b->resize({colW, bh});
            else
                b->resize({half, bh});
        }
        placeRow(row, {colX, y - bh / 2}, colW, kGap);
        y -= bh + kGap;
    }
    // the title and the clock under them, at the board's foot
    const float titleH = std::min(150.f, y - (midY - side / 2));
    placeTitle(p.bar, {colX, midY - side / 2 + titleH / 2}, colW, titleH);
    // bottom band: card, then the move list's strip
    const float bottomY = s.next(kBand);
    const float cardW = std::min(side, w * 0.6f);
    placeCard(p.bottom, {left + cardW / 2, bottomY}, {cardW, kBand});
    placeList(p, {right - (w - cardW - kGap) / 2, bottomY}, {w - cardW - kGap, kListLine});
}

void layoutGameScreen(Parts& p, Vec2 canvas);

// The cards follow the board: when it turns round, the card of the side now at its foot goes down.
class CardsFollowBoard : public engine::Component {
  public:
    std::shared_ptr<Parts> parts;

  protected:
    void Update(float) override {
        const int order = player1AtBottom() ? 1 : 0;
        if (order == _order) return;
        _order = order;
        layoutGameScreen(*parts, engine::canvasSize());
    }

  private:
    bool player1AtBottom() const {
        const bool player1White = parts->gameManager ? parts->gameManager->Player1IsWhite : true;
        return parts->board->IsWhiteAtBottom() == player1White;
    }
    int _order = 1;
};

void layoutForShape(Parts& p, Vec2 canvas);

void layoutGameScreen(Parts& p, Vec2 canvas) {
    const bool player1White = p.gameManager ? p.gameManager->Player1IsWhite : true;
    const bool swapped = p.board->IsWhiteAtBottom() != player1White;
    if (swapped) std::swap(p.top, p.bottom);
    layoutForShape(p, canvas);
    if (swapped) std::swap(p.top, p.bottom);
}

void layoutForShape(Parts& p, Vec2 canvas) {
    const ui::Area a = ui::safeArea(canvas);
    const Rows r = rowsFor(canvas);
    const float sides[] = {portraitSide(a, r), compactSide(a, r), landscapeSide(a), squareSide(a, r)};
    int best = ui::isLandscape(canvas) ? 2 : 0;
    for (int i = 0; i < 4; ++i)
        if (sides[i] > sides[best] + 1) best = i;
    switch (best) {
        case 0:
            layoutPortrait(p, a, r);
            break;
        case 1:
            layoutCompact(p, a, r);
            break;
        case 2:
            layoutLandscape(p, a, r);
            break;
        default:
            layoutSquare(p, a, r);
            break;
    }
    // The windows' panels are built for a phone's height; a wide screen has less of it. Where the board
    // leaves the buttons beside or around it, the windows stand over the board, no larger than it, so
    // the buttons (undo, the bar) stay in reach.
    float fit = std::min(1.f, (a.size.y - 24) / 1100);
    Vec2 centre = a.centre;
    if (best != 0) {
        centre = p.board->gameObject()->transform.localPosition;
        if (best != 2) fit = std::min(fit, sides[best] / 1100);
    }
    const float centreX = centre.x;
    for (GameObject* o : p.windowFits) {
        o->transform.localScale = {fit, fit};
        o->transform.localPosition = centre;
    }
    // The picker's panel waits just beyond the right edge, so it slides in from there in any shape.
    if (p.picker && !p.picker->gameObject()->activeSelf() && p.picker->PopupObj)
        p.picker->PopupObj->gameObject()->transform.localPosition.x = (canvas.x / 2 - centreX) / fit + 460;
}

// The top bar, the players' cards and undo. The cards go in `hud`; the buttons, title and clock in
// `bars`, which the builder places above the windows so that the buttons stay in reach while a window
// is open.
GameManager* buildHud(GameObject* hud, GameObject* bars, Parts& parts) {
    engine::Resources& res = engine::resources();
    auto* gm = hud->addComponent<GameManager>();

    auto round = res.loadSprite("ui/button_round");
    TopBar& t = parts.bar;
    t.home = gm->ButtonHome =
        ui::faceButton(bars, "ButtonHome", "", {-440, 862}, {130, 130}, round, "ui/icon/home");
    t.settings = gm->ButtonSettings =
        ui::faceButton(bars, "ButtonSettings", "", {440, 862}, {130, 130}, round, "ui/icon/settings");
    const auto roundFace = [round](Vec2) { return round; };
    parts.home = {t.home, roundFace};
    parts.settings = {t.settings, roundFace};
    t.title = gm->GameModeTxt =
        ui::text(bars, "GameModeTxt", "EASY", {0, 895}, {600, 70}, 54, Color::white(), true);
    t.clockBack = ui::picture(bars, "ClockBack", {0, 815}, {240, 76},
                              ui::panelSprite({240, 76}, 38, Color::rgba8(0x10, 0x14, 0x18, 170),
                                              Color::rgba8(0x10, 0x14, 0x18, 170)))
                      ->gameObject();
    t.clock = gm->GameTimeTxt =
        ui::text(bars, "GameTimeTxt", "00:00", {0, 815}, {220, 70}, 44, Color::white(), true);

    parts.top = playerCard(hud, "Player2Card", "AI");
    parts.bottom = playerCard(hud, "Player1Card", "Player 1");
    const Card& p1 = parts.bottom;
    const Card& p2 = parts.top;
    gm->Player1 = p1.name;
    gm->Player2 = p2.name;
    gm->Player1Caption = p1.caption;
    gm->Player2Caption = p2.caption;
    gm->Player1Avatar = p1.avatar;
    gm->Player2Avatar = p2.avatar;
    gm->Player1Turn = p1.turn;
    gm->Player2Turn = p2.turn;
    gm->player1TurnObj = p1.turnObj;
    gm->Player2TurnObj = p2.turnObj;

    const auto undoFace = [](Vec2 size) {
        return ui::panelSprite(size, std::min(size.x, size.y) / 2, Color::rgba8(0x4F, 0xC3, 0xF7),
                               Color::rgba8(0x19, 0x76, 0xD2));
    };
    gm->ButtonUndo = ui::faceButton(bars, "ButtonUndo", "Undo", {0, -865}, {340, 120}, undoFace({340, 120}),
                                    "ui/icon/undo", 46);
    parts.undo = {gm->ButtonUndo, undoFace};
    return gm;
}

PromotionPopup* buildPromotionPopup(GameObject* parent) {
    engine::Resources& res = engine::resources();
    GameObject* root = ui::fill(parent, "PromotionPopup");
    auto* popup = root->addComponent<PromotionPopup>();
    popup->cvGroup = root->addComponent<engine::CanvasGroup>();
    // Dims the screen and keeps taps off the board and the buttons; a tap on it cancels the promotion.
    engine::Image* dim = ui::backdrop(root, "Dim", Color{1, 1, 1, 0.6f}, res.loadSprite("ui/backdrop"));
    auto* outside = dim->gameObject()->addComponent<engine::Button>();
    outside->targetGraphic = nullptr;
    engine::Ref<PromotionPopup> self(popup);
    outside->onClick.addListener([self] {
        if (PromotionPopup* p = self.get()) p->cancel();
    });

    // A column of four tiles, queen first, that the session puts on the promotion square.
    GameObject* frame =
        ui::picture(root, "Frame", {0, 0}, {204, 744},
                    ui::panelSprite({204, 744}, 30, Color::rgba8(0x34, 0x42, 0x5E),
                                    Color::rgba8(0x22, 0x2B, 0x3D), 4, Color::rgba8(0x5A, 0x6B, 0x8C), true),
                    true)
            ->gameObject();
    popup->rectTransform = frame;
    auto tile = ui::panelSprite({180, 180}, 26, Color::rgba8(0xF3, 0xE3, 0xC6),
                                Color::rgba8(0xD9, 0xBF, 0x94), 3, Color::rgba8(0xFF, 0xF3, 0xDC));
    // Built in the pieces' code order (rook, knight, bishop, queen: the answers 0..3); placeAt puts
    // them queen first.
    const char* names[] = {"Rook", "Knight", "Bishop", "Queen"};
    BasicButton* buttons[4];
    for (int i = 0; i < 4; ++i) {
        buttons[i] = ui::faceButton(frame, names[i], "", {0, 270.f - 180.f * float(i)}, {180, 180}, tile);
        auto* front = ui::picture(buttons[i]->gameObject(), "Front", {0, 0}, {150, 150},
                                  ChessUtils::getPieceResouce(2 + i));
        front->preserveAspect = true;
        buttons[i]->frontImage = front;
    }
    popup->Rook = buttons[0];
    popup->Knight = buttons[1];
    popup->Bishop = buttons[2];
    popup->Queen = buttons[3];
    popup->placeAt(frame->transform.localToScreen({0, 0}), 180, true);
    return popup;
}

// A window: a backdrop over the whole screen and the panel with the contents, in a holder that the
// layout scales down where the screen is less tall than the panel.
template <class T>
T* windowShell(const std::string& name, GameObject* parent, float panelX, GameObject*& panelOut,
               Parts& parts) {
    engine::Resources& res = engine::resources();
    GameObject* root = ui::fill(parent, name);
    T* w = root->addComponent<T>();
    w->Window = ui::backdrop(root, "Window", Color{1, 1, 1, 0.8f}, res.loadSprite("ui/fader"));
    GameObject* fit = ui::rect(root, "Fit", {0, 0}, {900, 1100});
    parts.windowFits.push_back(fit);
    GameObject* panel =
        ui::picture(fit, "PopupObj", {panelX, 0}, {900, 1100}, res.loadSprite("ui/panel"), true)
            ->gameObject();
    w->PopupObj = panel->addComponent<engine::CanvasGroup>();
    panelOut = panel;
    return w;
}

GameOverWindow* buildGameOverWindow(GameObject* parent, Parts& parts) {
    engine::Resources& res = engine::resources();
    GameObject* panel = nullptr;
    auto* w = windowShell<GameOverWindow>("GameOverWindow", parent, 0, panel, parts);
    w->resultImage = ui::picture(panel, "Emblem", {0, 262}, {200, 200}, res.loadSprite("ui/emblem"));
    w->resultImage->preserveAspect = true;
    w->titleTxt = ui::text(panel, "titleTxt", "You Win", {0, 115}, {800, 110}, 76, Color::white(), true);
    w->titleTxt->wrap = true;
    w->reasonTxt = ui::text(panel, "reasonTxt", "", {0, 40}, {800, 56}, 42, muted);

    auto row = [&](const std::string& label, float y) {
        ui::picture(panel, label + "Row", {0, y}, {720, 110},
                    ui::panelSprite({720, 110}, 30, Color::rgba8(0x1B, 0x22, 0x30, 200),
                                    Color::rgba8(0x1B, 0x22, 0x30, 200)));
        ui::text(panel, label + "Label", label, {-150, y}, {380, 80}, 42, muted, false,
                 engine::TextAnchor::MiddleLeft);
        return ui::text(panel, label + "Value", "00:00", {210, y}, {260, 80}, 50, Color::white(), true,
                        engine::TextAnchor::MiddleRight);
    };
    w->timeValueTxt = row("Time", -70);
    w->BestTimeValueTxt = row("Best time", -200);
    w->continueButton = ui::faceButton(panel, "Continue", "Continue", {0, -390}, {640, 150},
                                       res.loadSprite("ui/button"), "", 52);
    return w;
}

// The picker: the next game's level and colour.
PlayWindow* buildPlayWindow(GameObject* parent, GameInfo* gameInfo, Parts& parts) {
    engine::Resources& res = engine::resources();
    GameObject* panel = nullptr;
    // The panel rests beside the screen and slides in.
    auto* w = windowShell<PlayWindow>("PlayWindow", parent, 1100, panel, parts);
    parts.picker = w;
    w->gameInfo = gameInfo;
    ui::text(panel, "Title", "New Game", {0, 440}, {700, 90}, 66, Color::white(), true);
    auto round = res.loadSprite("ui/button_round");
    w->closeBtn = ui::faceButton(panel, "Close", "", {340, 440}, {140, 140}, round, "ui/icon/close");

    ui::text(panel, "ModeCaption", "Mode", {0, 300}, {700, 60}, 40, muted);
    ui::picture(panel, "ModeRow", {0, 190}, {760, 150},
                ui::panelSprite({760, 150}, 40, Color::rgba8(0x1B, 0x22, 0x30, 200),
                                Color::rgba8(0x1B, 0x22, 0x30, 200)));
    w->prevBtn = ui::faceButton(panel, "Prev", "", {-300, 190}, {140, 140}, round, "ui/icon/arrow_left");
    w->nextBtn = ui::faceButton(panel, "Next", "", {300, 190}, {140, 140}, round, "ui/icon/arrow_right");
    w->prevImg = w->prevBtn->gameObject()->addComponent<engine::CanvasGroup>();
    w->nextImg = w->nextBtn->gameObject()->addComponent<engine::CanvasGroup>();
    w->DiffTxt = ui::text(panel, "DiffTxt", w->Difficultty[0], {0, 190}, {420, 90}, 60, Color::white(), true);

    GameObject* colorCaption =
        ui::text(panel, "ColorCaption", "Play as", {0, 20}, {700, 60}, 40, muted)->gameObject();
    GameObject* colors = ui::rect(panel, "Colors", {0, -150}, {780, 260});
    w->playAsParts = {colorCaption, colors};
    w->Selected =
        ui::picture(colors, "Selected", {-250, 0}, {236, 236},
                    ui::panelSprite({236, 236}, 48, Color::rgba8(0x69, 0xF0, 0xAE, 60),
                                    Color::rgba8(0x69, 0xF0, 0xAE, 30), 6, Color::rgba8(0x69, 0xF0, 0xAE)))
            ->gameObject();
    // In the order of the stored choice: White, Black, Auto (a fresh colour for every new game).
    const char* names[] = {"White", "Black", "Auto"};
    const Color tops[] = {Color::rgba8(0xF3, 0xE3, 0xC6), Color::rgba8(0x4A, 0x5A, 0x7A),
                          Color::rgba8(0x8A, 0x8F, 0x9C)};
    const Color bottoms[] = {Color::rgba8(0xD9, 0xBF, 0x94), Color::rgba8(0x2E, 0x3A, 0x52),
                             Color::rgba8(0x5C, 0x62, 0x70)};
    for (int i = 0; i < 3; ++i) {
        const float x = -250.f + 250.f * i;
        BasicButton* b = ui::faceButton(colors, names[i], "", {x, 25}, {200, 200},
                                        ui::panelSprite({200, 200}, 40, tops[i], bottoms[i]));
        if (i < 2) {
            ui::picture(b->gameObject(), "King", {0, 10}, {150, 150},
                        ChessUtils::getPieceResouce(i == 0 ? 6 : -6))
                ->preserveAspect = true;
        } else {
            ui::picture(b->gameObject(), "KingWhite", {-38, 10}, {110, 110}, ChessUtils::getPieceResouce(6))
                ->preserveAspect = true;
            ui::picture(b->gameObject(), "KingBlack", {38, 10}, {110, 110}, ChessUtils::getPieceResouce(-6))
                ->preserveAspect = true;
        }
        ui::text(colors, "Label", names[i], {x, -135}, {210, 50}, 34, Color::white(), true);
        w->pieceColor.push_back(b->gameObject());
    }
    w->playBtn =
        ui::faceButton(panel, "Play", "Play", {0, -410}, {640, 150}, res.loadSprite("ui/button"), "", 56);
    return w;
}

// Hint, resign and Copy PGN in the row of small buttons, and Copy PGN and the hints note on the result
// window.
void addGameActions(GameScreenViews& v, GameObject* bars, Parts& parts) {
    const auto pill = [&](const std::string& name, const std::string& label, Color top, Color bottom,
                          int fontSize = 34) {
        const auto face = [top, bottom](Vec2 size) { return ui::pillSprite(size, top, bottom); };
        BasicButton* b = ui::faceButton(bars, name, label, {0, 0}, {130, 84}, face({130, 84}), "", fontSize);
        parts.actions.push_back({b, face});
        return b;
    };
    GameManager* gm = v.gameManager;
    gm->ButtonHint = pill("Hint", "Hint", Color::rgba8(0xFF, 0xD5, 0x4F), Color::rgba8(0xF9, 0xA8, 0x25));
    gm->ButtonResign =
        pill("Resign", "Resign", Color::rgba8(0xEF, 0x7B, 0x7B), Color::rgba8(0xC6, 0x28, 0x28), 32);
    gm->ButtonCopyPgn =
        pill("CopyPgn", "PGN", Color::rgba8(0x4A, 0x5A, 0x7A), Color::rgba8(0x2E, 0x3A, 0x52));
    parts.actions.push_back({v.reviewBar->Flip, ui::plainFace});
    parts.actions.push_back({v.reviewBar->ShowResult, ui::plainFace});

    GameOverWindow* w = v.gameOverWindow;
    GameObject* panel = w->PopupObj ? w->PopupObj->gameObject() : nullptr;
    if (!panel) return;
    w->noteTxt = ui::text(panel, "noteTxt", "", {0, -287}, {720, 50}, 38, muted);
    w->noteTxt->gameObject()->SetActive(false);
    w->copyPgnButton = ui::faceButton(
        panel, "CopyPgn", "Copy PGN", {-230, 440}, {300, 140},
        ui::pillSprite({300, 140}, Color::rgba8(0x4A, 0x5A, 0x7A), Color::rgba8(0x2E, 0x3A, 0x52)), "", 40);
}

}  // namespace

GameScreenViews buildGameScreenViews(GameObject* parent, GameInfo* gameInfo) {
    engine::Engine::BuildScope scope;  // Awake once the whole tree exists
    engine::Resources& res = engine::resources();
    GameScreenViews v;
    auto parts = std::make_shared<Parts>();
    v.root = ui::fill(parent, "GameScreen");
    ui::backdrop(v.root, "Background", Color::white(), res.loadSprite("skin/background/0"), false);
    // Drawing order, bottom to top: the cards and the board; the end-of-game window and the picker;
    // the bars; the promotion popup, which must be answered before anything else; the settings window.
    GameObject* hud = ui::fill(v.root, "Hud");
    v.board = board_view::buildBoard(v.root, {0, 0});
    parts->board = v.board;
    v.gameOverWindow = buildGameOverWindow(v.root, *parts);
    v.playWindow = buildPlayWindow(v.root, gameInfo, *parts);
    v.gameOverWindow->playWindow = v.playWindow;
    // The picker's close button leads back to the result it came from.
    engine::Ref<GameOverWindow> result(v.gameOverWindow);
    v.playWindow->OnClose = [result] {
        if (GameOverWindow* w = result.get()) w->reopen();
    };
    GameObject* bars = ui::fill(v.root, "HudBars");
    v.gameManager = buildHud(hud, bars, *parts);
    v.moveList = buildMoveList(hud, {0, -776}, {1020, 56});
    parts->moveList = v.moveList;
    v.reviewBar = buildReviewBar(bars, v.gameOverWindow);
    parts->bar.reviewing = v.reviewBar->Status;
    v.reviewBar->hiddenWhileReviewing = {parts->bar.title->gameObject(), parts->bar.clockBack,
                                         parts->bar.clock->gameObject()};
    parts->review = {
        {v.reviewBar->ReviewBack, ui::plainFace}, parts->undo, {v.reviewBar->ReviewForward, ui::plainFace}};
    v.player1Material = parts->bottom.material;
    v.player2Material = parts->top.material;
    addGameActions(v, bars, *parts);
    v.promotionPopup = buildPromotionPopup(v.root);
    v.windowsKeeper = ui::fill(v.root, "WindowsKeeper");
    v.promotionPopup->gameObject()->SetActive(false);
    v.gameOverWindow->gameObject()->SetActive(false);
    v.playWindow->gameObject()->SetActive(false);
    parts->gameManager = v.gameManager;
    ui::onCanvasSize(v.root, [parts](Vec2 canvas) { layoutGameScreen(*parts, canvas); });
    v.root->addComponent<CardsFollowBoard>()->parts = parts;
    return v;
}
