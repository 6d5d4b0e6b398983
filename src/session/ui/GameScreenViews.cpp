#include "session/ui/GameScreenViews.h"

#include <memory>
#include <string>

#include "board_view/BoardBuilder.h"
#include "board_view/ChessUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine_media/EngineMedia.h"
#include "platform/media/UiSprites.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

using engine_media::toSprite;

// Panels are drawn at the size they are shown, so their corners stay round.
engine::SpritePtr panelSprite(int w, int h, float radius, media::Color top, media::Color bottom,
                              float border = 0, media::Color borderColor = media::Color::hex(0x5A6B8C),
                              bool shadow = false) {
    media::PanelStyle st;
    st.width = w;
    st.height = h;
    st.radius = radius;
    st.fill = top;
    st.fillBottom = bottom;
    st.borderWidth = border;
    st.border = borderColor;
    st.shadow = shadow;
    return toSprite(media::panel(st), "panel");
}

GameObject* rect(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
    auto* go = GameObject::Create(name, parent);
    go->transform.localPosition = pos;
    go->transform.size = size;
    return go;
}

engine::Image* image(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                     engine::SpritePtr sprite, bool taps = false) {
    auto* img = rect(name, parent, pos, size)->addComponent<engine::Image>();
    img->sprite = std::move(sprite);
    img->raycastTarget = taps;
    return img;
}

engine::Text* text(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, const std::string& value,
                   int fontSize, bool bold = false,
                   engine::TextAnchor align = engine::TextAnchor::MiddleCenter,
                   Color color = Color::white()) {
    auto* t = rect(name, parent, pos, size)->addComponent<engine::Text>();
    t->text = value;
    t->fontSize = fontSize;
    t->bold = bold;
    t->alignment = align;
    t->color = color;
    return t;
}

// A button: a tappable image with an optional icon and label on it.
BasicButton* button(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, engine::SpritePtr face,
                    const std::string& iconPath = "", const std::string& label = "", int fontSize = 44) {
    engine::Resources& res = engine::resources();
    engine::Image* bg = image(name, parent, pos, size, std::move(face), true);
    GameObject* go = bg->gameObject();
    go->addComponent<engine::Button>();
    engine::Image* front = nullptr;
    if (!iconPath.empty()) {
        const float iconSize = std::min(size.x, size.y) * 0.55f;
        const float x = label.empty() ? 0 : -size.x / 2 + size.y * 0.55f;
        front = image("Icon", go, {x, 0}, {iconSize, iconSize}, res.loadSprite(iconPath));
        front->preserveAspect = true;
    }
    if (!label.empty()) {
        const float x = iconPath.empty() ? 0 : size.y * 0.25f;
        text("Label", go, {x, 0}, {size.x - size.y * 0.5f, size.y}, label, fontSize, true);
    }
    auto* b = go->addComponent<BasicButton>();
    b->frontImage = front;
    return b;
}

const Color kMuted = Color::rgba8(0xB8, 0xC4, 0xDA);
const Color kAccent = Color::rgba8(0x69, 0xF0, 0xAE);

// One player's card: avatar with its turn ring, name, and the "to move" marker.
struct Card {
    engine::Text* name;
    engine::Text* caption;
    engine::Image* avatar;
    engine::CanvasGroup* turn;
    GameObject* turnObj;
};

Card playerCard(const std::string& name, GameObject* parent, float y, const std::string& who) {
    engine::Resources& res = engine::resources();
    auto* card = image(name, parent, {0, y}, {1020, 190},
                       panelSprite(1020, 190, 40, media::Color::hex(0x2E3A52, 235),
                                   media::Color::hex(0x1F2738, 235), 3, media::Color::hex(0x3D4D6D)))
                     ->gameObject();
    // The highlight of the player to move: a green ring round the avatar and a bright edge on the card.
    auto* turnGo = rect("Turn", card, {0, 0}, {1020, 190});
    auto* turn = turnGo->addComponent<engine::CanvasGroup>();
    turn->alpha = 0;
    turn->blocksRaycasts = false;
    image("Glow", turnGo, {0, 0}, {1020, 190},
          panelSprite(1020, 190, 40, media::Color::hex(0x69F0AE, 18), media::Color::hex(0x69F0AE, 8), 4,
                      media::Color::hex(0x69F0AE, 200)));
    image("Ring", turnGo, {-405, 0}, {164, 164}, res.loadSprite("ui/avatar_ring"));

    image("AvatarBack", card, {-405, 0}, {140, 140},
          toSprite(media::disc(140, media::Color::hex(0x4A5A7A), media::Color::hex(0x8FA3C8), 3), "disc"));
    auto* avatar = image("Avatar", card, {-405, 4}, {120, 120}, nullptr);
    avatar->preserveAspect = true;
    auto* nameTxt = text("Name", card, {-70, 22}, {500, 64}, who, 50, true, engine::TextAnchor::MiddleLeft);
    auto* caption = text("Caption", card, {-70, -36}, {500, 44}, who == "AI" ? "Computer" : "Human", 32,
                         false, engine::TextAnchor::MiddleLeft, kMuted);

    // Up a little, leaving the row below the name to the material taken.
    auto* turnObj = rect("ToMove", card, {330, 35}, {300, 80});
    image("Dot", turnObj, {-110, 0}, {64, 64}, res.loadSprite("ui/turn_indicator"));
    text("Text", turnObj, {30, 0}, {220, 60}, "To move", 36, true, engine::TextAnchor::MiddleLeft, kAccent);
    turnObj->SetActive(false);
    return {nameTxt, caption, avatar, turn, turnObj};
}

// The players' cards go in `hud`; the bars with the buttons, title and clock in `bars`, which the
// builder places above the windows so that the buttons stay in reach while a window is open.
GameManager* buildHud(GameObject* hud, GameObject* bars) {
    engine::Resources& res = engine::resources();
    auto* gm = hud->addComponent<GameManager>();

    // Top bar: home, the mode and the clock, settings.
    auto round = res.loadSprite("ui/button_round");
    gm->ButtonHome = button("ButtonHome", bars, {-440, 862}, {130, 130}, round, "ui/icon/home");
    gm->ButtonSettings = button("ButtonSettings", bars, {440, 862}, {130, 130}, round, "ui/icon/settings");
    gm->GameModeTxt = text("GameModeTxt", bars, {0, 895}, {600, 70}, "EASY", 54, true);
    image("ClockBack", bars, {0, 815}, {240, 76},
          panelSprite(240, 76, 38, media::Color::hex(0x101418, 170), media::Color::hex(0x101418, 170)));
    gm->GameTimeTxt = text("GameTimeTxt", bars, {0, 815}, {220, 70}, "00:00", 44, true);

    const Card p2 = playerCard("Player2Card", hud, 650, "AI");
    const Card p1 = playerCard("Player1Card", hud, -650, "Player 1");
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

    // Bottom bar: undo.
    gm->ButtonUndo =
        button("ButtonUndo", bars, {0, -865}, {340, 120},
               panelSprite(340, 120, 60, media::Color::hex(0x4FC3F7), media::Color::hex(0x1976D2)),
               "ui/icon/undo", "Undo", 46);
    return gm;
}

PromotionPopup* buildPromotionPopup(GameObject* parent) {
    engine::Resources& res = engine::resources();
    auto* root = rect("PromotionPopup", parent, {0, 0}, {1080, 1920});
    auto* popup = root->addComponent<PromotionPopup>();
    popup->cvGroup = root->addComponent<engine::CanvasGroup>();
    // Dims the screen and keeps taps off the board and the buttons until a piece is chosen.
    auto* dim = image("Dim", root, {0, 0}, {1080, 1920}, res.loadSprite("ui/backdrop"), true);
    dim->color.a = 0.6f;

    auto* frame = image("Frame", root, {0, 0}, {800, 380},
                        panelSprite(800, 380, 44, media::Color::hex(0x34425E), media::Color::hex(0x222B3D), 4,
                                    media::Color::hex(0x5A6B8C), true))
                      ->gameObject();
    popup->rectTransform = frame;
    text("Title", frame, {0, 118}, {700, 60}, "Promote to", 44, true);
    auto tile = panelSprite(160, 160, 28, media::Color::hex(0xF3E3C6), media::Color::hex(0xD9BF94), 3,
                            media::Color::hex(0xFFF3DC));
    const char* names[] = {"Rook", "Knight", "Bishop", "Queen"};
    BasicButton* buttons[4];
    for (int i = 0; i < 4; ++i) {
        buttons[i] = button(names[i], frame, {-270.f + 180.f * i, -40}, {160, 160}, tile);
        auto* front =
            image("Front", buttons[i]->gameObject(), {0, 0}, {140, 140}, ChessUtils::getPieceResouce(2 + i));
        front->preserveAspect = true;
        buttons[i]->frontImage = front;
    }
    popup->Rook = buttons[0];
    popup->Knight = buttons[1];
    popup->Bishop = buttons[2];
    popup->Queen = buttons[3];
    return popup;
}

// A window: a backdrop over the whole screen and the panel with the contents.
template <class T>
T* windowShell(const std::string& name, GameObject* parent, float panelX, GameObject*& panelOut) {
    engine::Resources& res = engine::resources();
    auto* root = rect(name, parent, {0, 0}, {1080, 1920});
    T* w = root->addComponent<T>();
    w->Window = image("Window", root, {0, 0}, {1080, 1920}, res.loadSprite("ui/fader"), true);
    w->Window->color.a = 0.8f;
    auto* panel =
        image("PopupObj", root, {panelX, 0}, {900, 1100}, res.loadSprite("ui/panel"), true)->gameObject();
    w->PopupObj = panel->addComponent<engine::CanvasGroup>();
    panelOut = panel;
    return w;
}

GameOverWindow* buildGameOverWindow(GameObject* parent) {
    engine::Resources& res = engine::resources();
    GameObject* panel = nullptr;
    auto* w = windowShell<GameOverWindow>("GameOverWindow", parent, 0, panel);
    w->resultImage = image("Emblem", panel, {0, 300}, {300, 300}, res.loadSprite("ui/emblem"));
    w->resultImage->preserveAspect = true;
    w->titleTxt = text("titleTxt", panel, {0, 115}, {800, 110}, "You Win", 76, true);
    w->titleTxt->wrap = true;
    w->reasonTxt =
        text("reasonTxt", panel, {0, 40}, {800, 56}, "", 42, false, engine::TextAnchor::MiddleCenter, kMuted);

    auto row = [&](const std::string& label, float y) {
        image(label + "Row", panel, {0, y}, {720, 110},
              panelSprite(720, 110, 30, media::Color::hex(0x1B2230, 200), media::Color::hex(0x1B2230, 200)));
        text(label + "Label", panel, {-150, y}, {380, 80}, label, 42, false, engine::TextAnchor::MiddleLeft,
             kMuted);
        return text(label + "Value", panel, {210, y}, {260, 80}, "00:00", 50, true,
                    engine::TextAnchor::MiddleRight);
    };
    w->timeValueTxt = row("Time", -70);
    w->BestTimeValueTxt = row("Best time", -200);
    w->continueButton =
        button("Continue", panel, {0, -390}, {640, 150}, res.loadSprite("ui/button"), "", "Continue", 52);
    return w;
}

PlayWindow* buildPlayWindow(GameObject* parent, GameInfo* gameInfo) {
    engine::Resources& res = engine::resources();
    GameObject* panel = nullptr;
    // The panel rests beside the screen and slides in.
    auto* w = windowShell<PlayWindow>("PlayWindow", parent, 1100, panel);
    w->gameInfo = gameInfo;
    text("Title", panel, {0, 440}, {700, 90}, "New Game", 66, true);
    w->closeBtn =
        button("Close", panel, {355, 440}, {96, 96}, res.loadSprite("ui/button_round"), "ui/icon/close");

    text("ModeCaption", panel, {0, 300}, {700, 60}, "Mode", 40, false, engine::TextAnchor::MiddleCenter,
         kMuted);
    image("ModeRow", panel, {0, 190}, {760, 150},
          panelSprite(760, 150, 40, media::Color::hex(0x1B2230, 200), media::Color::hex(0x1B2230, 200)));
    auto round = res.loadSprite("ui/button_round");
    w->prevBtn = button("Prev", panel, {-300, 190}, {120, 120}, round, "ui/icon/arrow_left");
    w->nextBtn = button("Next", panel, {300, 190}, {120, 120}, round, "ui/icon/arrow_right");
    w->prevImg = w->prevBtn->gameObject()->addComponent<engine::CanvasGroup>();
    w->nextImg = w->nextBtn->gameObject()->addComponent<engine::CanvasGroup>();
    w->DiffTxt = text("DiffTxt", panel, {0, 190}, {420, 90}, w->Difficultty[0], 60, true);

    text("ColorCaption", panel, {0, 20}, {700, 60}, "Play as", 40, false, engine::TextAnchor::MiddleCenter,
         kMuted);
    auto* colors = rect("Colors", panel, {0, -150}, {780, 260});
    w->Selected = image("Selected", colors, {-250, 0}, {236, 236},
                        panelSprite(236, 236, 48, media::Color::hex(0x69F0AE, 60),
                                    media::Color::hex(0x69F0AE, 30), 6, media::Color::hex(0x69F0AE)))
                      ->gameObject();
    // In the order of the stored choice: White, Black, Auto (a fresh colour for every new game).
    const char* names[] = {"White", "Black", "Auto"};
    const media::Color tops[] = {media::Color::hex(0xF3E3C6), media::Color::hex(0x4A5A7A),
                                 media::Color::hex(0x8A8F9C)};
    const media::Color bottoms[] = {media::Color::hex(0xD9BF94), media::Color::hex(0x2E3A52),
                                    media::Color::hex(0x5C6270)};
    for (int i = 0; i < 3; ++i) {
        const float x = -250.f + 250.f * i;
        BasicButton* b =
            button(names[i], colors, {x, 25}, {200, 200}, panelSprite(200, 200, 40, tops[i], bottoms[i]));
        if (i < 2) {
            image("King", b->gameObject(), {0, 10}, {150, 150}, ChessUtils::getPieceResouce(i == 0 ? 6 : -6))
                ->preserveAspect = true;
        } else {
            image("KingWhite", b->gameObject(), {-38, 10}, {110, 110}, ChessUtils::getPieceResouce(6))
                ->preserveAspect = true;
            image("KingBlack", b->gameObject(), {38, 10}, {110, 110}, ChessUtils::getPieceResouce(-6))
                ->preserveAspect = true;
        }
        text("Label", colors, {x, -135}, {210, 50}, names[i], 34, true);
        w->pieceColor.push_back(b->gameObject());
    }
    w->playBtn = button("Play", panel, {0, -410}, {640, 150}, res.loadSprite("ui/button"), "", "Play", 56);
    return w;
}

// Hint, resign and Copy PGN on the game screen, and Copy PGN and the hints note on the result window.
// Kept together so that a new layout can place them in one go.
void addGameActions(GameScreenViews& v, GameObject* bars) {
    const auto pill = [](int w, int h, media::Color top, media::Color bottom) {
        return panelSprite(w, h, h / 2.f, top, bottom);
    };
    GameManager* gm = v.gameManager;
    gm->ButtonHint =
        button("Hint", bars, {-305, 862}, {130, 96},
               pill(130, 96, media::Color::hex(0xFFD54F), media::Color::hex(0xF9A825)), "", "Hint", 36);
    gm->ButtonResign =
        button("Resign", bars, {-165, 862}, {130, 96},
               pill(130, 96, media::Color::hex(0xEF7B7B), media::Color::hex(0xC62828)), "", "Resign", 30);
    gm->ButtonCopyPgn =
        button("CopyPgn", bars, {305, 862}, {130, 96},
               pill(130, 96, media::Color::hex(0x4A5A7A), media::Color::hex(0x2E3A52)), "", "PGN", 36);

    GameOverWindow* w = v.gameOverWindow;
    GameObject* panel = w->PopupObj ? w->PopupObj->gameObject() : nullptr;
    if (!panel) return;
    w->noteTxt =
        text("noteTxt", panel, {0, -287}, {720, 50}, "", 38, false, engine::TextAnchor::MiddleCenter, kMuted);
    w->noteTxt->gameObject()->SetActive(false);
    w->copyPgnButton =
        button("CopyPgn", panel, {-250, 455}, {260, 86},
               pill(260, 86, media::Color::hex(0x4A5A7A), media::Color::hex(0x2E3A52)), "", "Copy PGN", 36);
}

}  // namespace

GameScreenViews buildGameScreenViews(GameObject* parent, GameInfo* gameInfo) {
    engine::Engine::BuildScope scope;  // Awake once the whole tree exists
    engine::Resources& res = engine::resources();
    GameScreenViews v;
    v.root = rect("GameScreen", parent, {0, 0}, {1080, 1920});
    image("Background", v.root, {0, 0}, {1080, 1920}, res.loadSprite("skin/background/0"));
    // Drawing order, bottom to top: the cards and the board; the end-of-game window and the picker;
    // the bars; the promotion popup, which must be answered before anything else; the settings window.
    auto* hud = rect("Hud", v.root, {0, 0}, {1080, 1920});
    v.board = board_view::buildBoard(v.root, {0, 0});
    v.gameOverWindow = buildGameOverWindow(v.root);
    v.playWindow = buildPlayWindow(v.root, gameInfo);
    v.gameOverWindow->playWindow = v.playWindow;
    // The picker's close button leads back to the result it came from.
    engine::Ref<GameOverWindow> result(v.gameOverWindow);
    v.playWindow->OnClose = [result] {
        if (GameOverWindow* w = result.get()) w->reopen();
    };
    auto* bars = rect("HudBars", v.root, {0, 0}, {1080, 1920});
    v.gameManager = buildHud(hud, bars);
    v.moveList = buildMoveList(hud, {0, -776}, {1020, 56});
    v.reviewBar = buildReviewBar(bars, {0, -865}, v.gameOverWindow);
    v.player1Material =
        buildMaterial("Material", v.gameManager->Player1->gameObject()->parent(), {-150, -45}, {620, 46});
    v.player2Material =
        buildMaterial("Material", v.gameManager->Player2->gameObject()->parent(), {-150, -45}, {620, 46});
    addGameActions(v, bars);
    v.promotionPopup = buildPromotionPopup(v.root);
    v.windowsKeeper = rect("WindowsKeeper", v.root, {0, 0}, {1080, 1920});
    v.promotionPopup->gameObject()->SetActive(false);
    v.gameOverWindow->gameObject()->SetActive(false);
    v.playWindow->gameObject()->SetActive(false);
    return v;
}
