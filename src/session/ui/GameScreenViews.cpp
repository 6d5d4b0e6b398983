#include "session/ui/GameScreenViews.h"

#include <algorithm>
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

constexpr float kCardHeight = 190;

// One player's card: avatar with its turn ring, name, and the "to move" marker. Its parts are placed
// from its width, which the layout picks for the shape.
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
    float width = 0;
};

void sizeCard(Card& c, float w) {
    if (w == c.width) return;
    c.width = w;
    const Vec2 size{w, kCardHeight};
    c.root->transform.size = size;
    c.back->sprite = ui::panelSprite(size, 40, Color::rgba8(0x2E, 0x3A, 0x52, 235),
                                     Color::rgba8(0x1F, 0x27, 0x38, 235), 3, Color::rgba8(0x3D, 0x4D, 0x6D));
    c.turnGo->transform.size = size;
    c.glow->gameObject()->transform.size = size;
    c.glow->sprite =
        ui::panelSprite(size, 40, Color::rgba8(0x69, 0xF0, 0xAE, 18), Color::rgba8(0x69, 0xF0, 0xAE, 8), 4,
                        Color::rgba8(0x69, 0xF0, 0xAE, 200));
    const float left = -w / 2;
    for (GameObject* o : c.avatarParts) o->transform.localPosition.x = left + 105;
    // The name and caption take what the avatar and the marker leave.
    const float textW = w < 900 ? w - 330 : w - 520;
    c.name->gameObject()->transform.localPosition.x = left + 190 + textW / 2;
    c.name->gameObject()->transform.size.x = textW;
    c.caption->gameObject()->transform.localPosition.x = left + 190 + textW / 2;
    c.caption->gameObject()->transform.size.x = textW;
    // A narrow card keeps the marker's dot and leaves its words to the name.
    const bool narrow = w < 900;
    c.turnObj->transform.localPosition.x = narrow ? w / 2 - 70 : w / 2 - 180;
    if (engine::GameObject* words = c.turnObj->find("Text")) words->SetActive(!narrow);
    if (c.material) {
        // The row of taken pieces under the name, from the middle of the card to its right edge.
        GameObject* row = c.material->gameObject();
        const float rowLeft = left + 350;
        row->transform.size.x = w / 2 - 30 - rowLeft;
        row->transform.localPosition.x = rowLeft + row->transform.size.x / 2;
    }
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

    // Up a little, leaving the row below the name to the material taken.
    c.turnObj = ui::rect(card, "ToMove", {330, 35}, {300, 80});
    ui::picture(c.turnObj, "Dot", {-110, 0}, {64, 64}, res.loadSprite("ui/turn_indicator"));
    ui::text(c.turnObj, "Text", "To move", {30, 0}, {220, 60}, 36, ui::color::accent, true,
             engine::TextAnchor::MiddleLeft);
    c.turnObj->SetActive(false);
    c.material = buildMaterial("Material", card, {-150, -45}, {620, 46});
    sizeCard(c, 1020);
    return c;
}

// The top bar: home, the mode and the clock, settings.
struct TopBar {
    BasicButton* home = nullptr;
    BasicButton* settings = nullptr;
    engine::Text* title = nullptr;
    GameObject* clockBack = nullptr;
    engine::Text* clock = nullptr;
};

// Everything the layout places, and where it puts them for a canvas size.
struct Parts {
    Board* board = nullptr;
    Card top, bottom;  // the opponent's card above the board, the player's below
    TopBar bar;
    std::vector<BasicButton*> actions;  // the row of small buttons: hint, resign, PGN, flip, result
    std::vector<BasicButton*> review;   // back, undo, forward
    MoveListView* moveList = nullptr;
    std::vector<GameObject*> windowFits;  // the result window's and the picker's panels' holders
    PlayWindow* picker = nullptr;
};

constexpr float kTopBarH = 130;
constexpr float kActionsH = 84;
constexpr float kReviewH = 120;
constexpr float kListLine = 56;

// A row of buttons of their own widths, centred on `centre` with even gaps (at most `maxGap`) in `width`.
void placeRow(const std::vector<BasicButton*>& row, Vec2 centre, float width, float maxGap) {
    float sum = 0;
    for (BasicButton* b : row) sum += b->gameObject()->transform.size.x;
    const float gap = row.size() > 1 ? std::clamp((width - sum) / float(row.size() - 1), 8.f, maxGap) : 0;
    float x = centre.x - (sum + gap * float(row.size() - 1)) / 2;
    for (BasicButton* b : row) {
        const float w = b->gameObject()->transform.size.x;
        b->gameObject()->transform.localPosition = {x + w / 2, centre.y};
        x += w + gap;
    }
}

void placeTopBar(TopBar& t, Vec2 centre, float width) {
    t.home->gameObject()->transform.localPosition = {centre.x - width / 2 + 70, centre.y};
    t.settings->gameObject()->transform.localPosition = {centre.x + width / 2 - 70, centre.y};
    t.title->gameObject()->transform.localPosition = {centre.x, centre.y + 33};
    t.title->gameObject()->transform.size.x = std::min(600.f, width - 300);
    t.clockBack->transform.localPosition = {centre.x, centre.y - 47};
    t.clock->gameObject()->transform.localPosition = {centre.x, centre.y - 47};
}

void placeBoard(Board* board, Vec2 centre, float side) {
    GameObject* o = board->gameObject();
    o->transform.localPosition = centre;
    const float k = side / (8 * Board::kSquare);
    o->transform.localScale = {k, k};
}

float listHeight(float room) {
    // Whole lines: one strip, or a list of two lines or more with its padding.
    const int lines = std::clamp(int((room - 36) / kListLine), 1, 8);
    return lines == 1 ? kListLine : float(lines) * kListLine + 36;
}

// Portrait, from the top: the bar, the opponent's card, the board across the width (smaller when a
// squat screen leaves too little height), the player's card, the small buttons, the move list and the
// review bar. Spare height goes to the move list first, then evenly between the parts.
void layoutPortrait(Parts& p, Vec2 canvas) {
    const float w = canvas.x, h = canvas.y;
    const float cardW = std::min(1020.f, w - 60);
    const float fixed = kTopBarH + 2 * kCardHeight + kActionsH + kReviewH;
    constexpr int kGaps = 8;
    constexpr float kMinGap = 8;
    const float side = std::min(w, h - fixed - kListLine - kGaps * kMinGap);
    const float spare = h - fixed - side - kListLine - kGaps * kMinGap;
    const float list = listHeight(kListLine + std::min(spare * 0.5f, 4 * kListLine + 36));
    const float gap = (h - fixed - side - list) / kGaps;
    float y = h / 2 - gap;
    const auto next = [&](float height) {
        const float centre = y - height / 2;
        y -= height + gap;
        return centre;
    };
    placeTopBar(p.bar, {0, next(kTopBarH)}, std::min(w, 1080.f) - 20);
    sizeCard(p.top, cardW);
    p.top.root->transform.localPosition = {0, next(kCardHeight)};
    placeBoard(p.board, {0, next(side)}, side);
    sizeCard(p.bottom, cardW);
    p.bottom.root->transform.localPosition = {0, next(kCardHeight)};
    placeRow(p.actions, {0, next(kActionsH)}, cardW, 40);
    p.moveList->gameObject()->transform.localPosition = {0, next(list)};
    p.moveList->gameObject()->transform.size = {cardW, list};
    placeRow(p.review, {0, next(kReviewH)}, cardW, 40);
}

// Landscape: the board at full height on the left; beside it, from the top, the bar, the opponent's
// card, a tall move list, the player's card, the small buttons and the review bar. A squarer screen
// narrows the board so the column keeps the room its controls need.
void layoutLandscape(Parts& p, Vec2 canvas) {
    const float w = canvas.x, h = canvas.y;
    constexpr float kMargin = 20, kColumnMin = 720, kColumnMax = 1020;
    const float side = std::min(h - 2 * kMargin, w - kColumnMin - 3 * kMargin);
    const float column = std::min(kColumnMax, w - side - 3 * kMargin);
    const float total = side + kMargin + column;
    const float boardX = -total / 2 + side / 2;
    const float colX = -total / 2 + side + kMargin + column / 2;
    placeBoard(p.board, {boardX, 0}, side);

    const float fixed = kTopBarH + 2 * kCardHeight + kActionsH + kReviewH;
    constexpr int kGaps = 5;
    const float room = h - 2 * kMargin - fixed - kGaps * 12;
    const float list = listHeight(room);
    const float gap = (h - 2 * kMargin - fixed - list) / kGaps;
    float y = h / 2 - kMargin;
    const auto next = [&](float height) {
        const float centre = y - height / 2;
        y -= height + gap;
        return centre;
    };
    placeTopBar(p.bar, {colX, next(kTopBarH)}, column);
    sizeCard(p.top, column);
    p.top.root->transform.localPosition = {colX, next(kCardHeight)};
    p.moveList->gameObject()->transform.localPosition = {colX, next(list)};
    p.moveList->gameObject()->transform.size = {column, list};
    sizeCard(p.bottom, column);
    p.bottom.root->transform.localPosition = {colX, next(kCardHeight)};
    placeRow(p.actions, {colX, next(kActionsH)}, column, 24);
    placeRow(p.review, {colX, next(kReviewH)}, column, 24);
}

void layoutGameScreen(Parts& p, Vec2 canvas) {
    if (ui::isLandscape(canvas))
        layoutLandscape(p, canvas);
    else
        layoutPortrait(p, canvas);
    // The windows' panels are built for a phone's height; a wide screen has less of it. In landscape
    // they stand over the board, so the column beside it (undo, the bar) stays in reach.
    const float fit = std::min(1.f, (canvas.y - 24) / 1100);
    const float centreX = ui::isLandscape(canvas) ? p.board->gameObject()->transform.localPosition.x : 0.f;
    for (GameObject* o : p.windowFits) {
        o->transform.localScale = {fit, fit};
        o->transform.localPosition.x = centreX;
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

    gm->ButtonUndo = ui::faceButton(
        bars, "ButtonUndo", "Undo", {0, -865}, {340, 120},
        ui::panelSprite({340, 120}, 60, Color::rgba8(0x4F, 0xC3, 0xF7), Color::rgba8(0x19, 0x76, 0xD2)),
        "ui/icon/undo", 46);
    return gm;
}

PromotionPopup* buildPromotionPopup(GameObject* parent) {
    engine::Resources& res = engine::resources();
    GameObject* root = ui::fill(parent, "PromotionPopup");
    auto* popup = root->addComponent<PromotionPopup>();
    popup->cvGroup = root->addComponent<engine::CanvasGroup>();
    // Dims the screen and keeps taps off the board and the buttons until a piece is chosen.
    ui::backdrop(root, "Dim", Color{1, 1, 1, 0.6f}, res.loadSprite("ui/backdrop"));

    GameObject* frame =
        ui::picture(root, "Frame", {0, 0}, {800, 380},
                    ui::panelSprite({800, 380}, 44, Color::rgba8(0x34, 0x42, 0x5E),
                                    Color::rgba8(0x22, 0x2B, 0x3D), 4, Color::rgba8(0x5A, 0x6B, 0x8C), true),
                    true)
            ->gameObject();
    popup->rectTransform = frame;
    ui::text(frame, "Title", "Promote to", {0, 118}, {700, 60}, 44, Color::white(), true);
    auto tile = ui::panelSprite({160, 160}, 28, Color::rgba8(0xF3, 0xE3, 0xC6),
                                Color::rgba8(0xD9, 0xBF, 0x94), 3, Color::rgba8(0xFF, 0xF3, 0xDC));
    const char* names[] = {"Rook", "Knight", "Bishop", "Queen"};
    BasicButton* buttons[4];
    for (int i = 0; i < 4; ++i) {
        buttons[i] = ui::faceButton(frame, names[i], "", {-270.f + 180.f * i, -40}, {160, 160}, tile);
        auto* front = ui::picture(buttons[i]->gameObject(), "Front", {0, 0}, {140, 140},
                                  ChessUtils::getPieceResouce(2 + i));
        front->preserveAspect = true;
        buttons[i]->frontImage = front;
    }
    popup->Rook = buttons[0];
    popup->Knight = buttons[1];
    popup->Bishop = buttons[2];
    popup->Queen = buttons[3];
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
    w->resultImage = ui::picture(panel, "Emblem", {0, 300}, {300, 300}, res.loadSprite("ui/emblem"));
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
    w->closeBtn = ui::faceButton(panel, "Close", "", {355, 440}, {96, 96}, round, "ui/icon/close");

    ui::text(panel, "ModeCaption", "Mode", {0, 300}, {700, 60}, 40, muted);
    ui::picture(panel, "ModeRow", {0, 190}, {760, 150},
                ui::panelSprite({760, 150}, 40, Color::rgba8(0x1B, 0x22, 0x30, 200),
                                Color::rgba8(0x1B, 0x22, 0x30, 200)));
    w->prevBtn = ui::faceButton(panel, "Prev", "", {-300, 190}, {120, 120}, round, "ui/icon/arrow_left");
    w->nextBtn = ui::faceButton(panel, "Next", "", {300, 190}, {120, 120}, round, "ui/icon/arrow_right");
    w->prevImg = w->prevBtn->gameObject()->addComponent<engine::CanvasGroup>();
    w->nextImg = w->nextBtn->gameObject()->addComponent<engine::CanvasGroup>();
    w->DiffTxt = ui::text(panel, "DiffTxt", w->Difficultty[0], {0, 190}, {420, 90}, 60, Color::white(), true);

    ui::text(panel, "ColorCaption", "Play as", {0, 20}, {700, 60}, 40, muted);
    GameObject* colors = ui::rect(panel, "Colors", {0, -150}, {780, 260});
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
        return ui::faceButton(bars, name, label, {0, 0}, {130, kActionsH},
                              ui::pillSprite({130, kActionsH}, top, bottom), "", fontSize);
    };
    GameManager* gm = v.gameManager;
    gm->ButtonHint = pill("Hint", "Hint", Color::rgba8(0xFF, 0xD5, 0x4F), Color::rgba8(0xF9, 0xA8, 0x25));
    gm->ButtonResign =
        pill("Resign", "Resign", Color::rgba8(0xEF, 0x7B, 0x7B), Color::rgba8(0xC6, 0x28, 0x28), 32);
    gm->ButtonCopyPgn =
        pill("CopyPgn", "PGN", Color::rgba8(0x4A, 0x5A, 0x7A), Color::rgba8(0x2E, 0x3A, 0x52));
    parts.actions = {gm->ButtonHint, gm->ButtonResign, gm->ButtonCopyPgn, v.reviewBar->Flip,
                     v.reviewBar->ShowResult};

    GameOverWindow* w = v.gameOverWindow;
    GameObject* panel = w->PopupObj ? w->PopupObj->gameObject() : nullptr;
    if (!panel) return;
    w->noteTxt = ui::text(panel, "noteTxt", "", {0, -287}, {720, 50}, 38, muted);
    w->noteTxt->gameObject()->SetActive(false);
    w->copyPgnButton = ui::faceButton(
        panel, "CopyPgn", "Copy PGN", {-250, 455}, {260, 86},
        ui::pillSprite({260, 86}, Color::rgba8(0x4A, 0x5A, 0x7A), Color::rgba8(0x2E, 0x3A, 0x52)), "", 36);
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
    parts->review = {v.reviewBar->ReviewBack, v.gameManager->ButtonUndo, v.reviewBar->ReviewForward};
    v.player1Material = parts->bottom.material;
    v.player2Material = parts->top.material;
    addGameActions(v, bars, *parts);
    v.promotionPopup = buildPromotionPopup(v.root);
    v.windowsKeeper = ui::fill(v.root, "WindowsKeeper");
    v.promotionPopup->gameObject()->SetActive(false);
    v.gameOverWindow->gameObject()->SetActive(false);
    v.playWindow->gameObject()->SetActive(false);
    ui::onCanvasSize(v.root, [parts](Vec2 canvas) { layoutGameScreen(*parts, canvas); });
    return v;
}
