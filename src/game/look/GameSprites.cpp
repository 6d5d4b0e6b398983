/*
 * Maps each resource path to a function that draws its sprite, so the rest of the game can ask for
 * images by name. The build function fills the table with small lambdas that bind sizes and
 * colours to the shared drawing routines, and gameSprites runs it once, on first use. No pixel is
 * drawn until an entry is called, and each call draws a new image, since nothing here keeps the
 * result.
 */
#include "game/look/GameSprites.h"

#include <string>
#include <utility>

#include "game/look/BoardSprites.h"
#include "game/look/PieceSprites.h"
#include "platform/media/Canvas.h"
#include "platform/media/UiSprites.h"

namespace look {
namespace {

using media::Icon;

// A red glow filling the square of a king in check, strongest round the piece's foot.
media::Image checkGlow(int size) {
    media::Canvas c(size, size);
    const float s = static_cast<float>(size);
    // Rings from the edge inward, each a little stronger: a soft radial fade without a gradient paint;
    // then a bright rim, which stands out on the dark squares as on the light ones.
    for (int i = 0; i < 8; ++i) {
        // The radius shrinks from 0.48 to 0.13 of the size, for 135 pixels from 64.8 to 17.6. The
        // centre is therefore painted eight times and the outermost band once. A ninth or tenth
        // ring would still fit, but an eleventh would have a negative radius.
        const float r = s * (0.48f - 0.05f * i);
        c.fill(media::Shape::circle(s / 2, s / 2, r), media::Color::hex(0xE53935, 48));
    }
    c.fill(media::Shape::stroke(media::Shape::circle(s / 2, s / 2, s * 0.45f), s * 0.05f),
           media::Color::hex(0xFF1744, 235));
    return c.toImage();
}

media::SpriteTable build() {
    media::SpriteTable m;
    // The letters follow the piece codes of pieceSprite, so their order must not change: kind 3
    // gives N, hence skin/white/wN with code 3 and skin/black/bN with code -3.
    static const char* kLetters = "PRNBQK";
    for (int kind = 1; kind <= 6; ++kind) {
        m[std::string("skin/white/w") + kLetters[kind - 1]] = [kind] { return pieceSprite(kind); };
        m[std::string("skin/black/b") + kLetters[kind - 1]] = [kind] { return pieceSprite(-kind); };
    }
    // The lambdas below outlive this function, so they capture sq and mark by value; a reference
    // would dangle by the time a sprite is drawn.
    const int sq = kPieceSpriteSize;
    const Color mark = Color::hex(0x1B5E20, 110);
    m["hint"] = [=] { return hintDot(sq, mark); };
    m["hint/possible_move"] = [=] { return hintDot(sq, mark); };
    m["hint/piece_can_move"] = [=] { return movableMark(sq, Color::hex(0xFFD54F, 230)); };
    m["hint/selected"] = [=] { return media::solidSquare(sq, Color::hex(0x7CB342, 140)); };
    m["hint/can_eat"] = [=] { return captureRing(sq, mark); };
    // Five pixels smaller than a square, so when centred it leaves 2.5 pixels of the board visible
    // on each side.
    m["hint/last_move"] = [] { return media::solidSquare(130, Color::hex(0xF4E04D, 120)); };
    m["hint/error"] = [=] { return errorMark(sq); };
    m["hint/check"] = [=] { return checkGlow(sq); };
    m["hint/arrow_head"] = [] {
        media::Canvas c(64, 64);
        // The tip lies at half the height, y = 32, and the base runs from 4 to 60, so the head is
        // symmetrical about the line it points along.
        c.fill(media::Shape::polygon({{4, 4}, {62, 32}, {4, 60}}), media::Color::hex(0xFFFFFF));
        return c.toImage();
    };

    // The default board is 1080 pixels, so a square is 1080 / 8 = 135, the same as
    // kPieceSpriteSize. Change one and the pieces and marks no longer fit the squares.
    m["ui/board"] = [] { return board(); };
    m["ui/board_coords"] = [] {
        BoardStyle st;
        st.coordinates = true;
        return board(st);
    };
    // The first figure must equal the board's size; the whole image is then 1080 + 2 * 36 = 1152
    // pixels wide.
    m["ui/board_frame"] = [] { return boardFrame(1080, 36); };

    // Captures nothing itself and is copied into each lambda that uses it. A radius of half the
    // height gives fully round ends, as in the toast (70 of 140) and both buttons (75 of 150, 60
    // of 120); the panels use less and keep straight sides.
    auto panelOf = [](int w, int h, float radius, Color top, Color bottom, bool shadow, float border) {
        media::PanelStyle st;
        st.width = w;
        st.height = h;
        st.radius = radius;
        st.fill = top;
        st.fillBottom = bottom;
        st.shadow = shadow;
        st.borderWidth = border;
        return media::panel(st);
    };
    m["ui/panel"] = [=] {
        return panelOf(900, 1100, 48, Color::hex(0x34425E), Color::hex(0x222B3D), true, 4);
    };
    m["ui/panel_small"] = [=] {
        return panelOf(840, 520, 40, Color::hex(0x34425E), Color::hex(0x222B3D), true, 4);
    };
    m["ui/toast"] = [=] {
        return panelOf(760, 140, 70, Color::hex(0x101418, 215), Color::hex(0x101418, 215), false, 0);
    };
    m["ui/button"] = [=] {
        return panelOf(640, 150, 75, Color::hex(0x4FC3F7), Color::hex(0x1976D2), false, 0);
    };
    m["ui/button_small"] = [=] {
        return panelOf(300, 120, 60, Color::hex(0x81C784), Color::hex(0x388E3C), false, 0);
    };
    m["ui/button_round"] = [] { return media::disc(150, Color::hex(0x34425E), Color::hex(0x8FA3C8), 5); };
    // A flat colour loses nothing when stretched, so 16 pixels are enough for this and the next
    // two. Only this one is translucent, with alpha 160 of 255.
    m["ui/backdrop"] = [] { return media::solidSquare(16, Color::hex(0x000000, 160)); };
    m["ui/fader"] = [] { return media::solidSquare(16, Color::hex(0x000000)); };
    m["ui/white"] = [] { return media::solidSquare(16, Color::hex(0xFFFFFF)); };
    m["ui/avatar/white"] = [] { return avatar(180, true); };
    m["ui/avatar/black"] = [] { return avatar(180, false); };
    m["ui/avatar_ring"] = [] { return media::ring(180, 10, Color::hex(0x69F0AE)); };
    m["ui/turn_indicator"] = [] { return media::turnIndicator(64); };
    m["ui/toggle/on"] = [] { return media::checkbox(90, true); };
    m["ui/toggle/off"] = [] { return media::checkbox(90, false); };
    m["ui/check"] = [] { return media::checkMark(64); };
    // Track and fill share one size, so the filled part covers the track exactly.
    m["ui/slider/track"] = [] { return media::sliderTrack(600, 24, Color::hex(0x1B2230)); };
    m["ui/slider/fill"] = [] { return media::sliderTrack(600, 24, Color::hex(0x4FC3F7)); };
    m["ui/slider/knob"] = [] { return media::sliderKnob(64); };
    m["ui/loading"] = [] { return media::spinner(120); };
    m["ui/emblem"] = [] { return emblem(400); };

    const std::pair<const char*, Icon> icons[] = {{"home", Icon::Home},
                                                  {"undo", Icon::Undo},
                                                  {"settings", Icon::Settings},
                                                  {"sound", Icon::Sound},
                                                  {"sound_off", Icon::SoundOff},
                                                  {"music", Icon::Music},
                                                  {"music_off", Icon::MusicOff},
                                                  {"arrow_left", Icon::ArrowLeft},
                                                  {"arrow_right", Icon::ArrowRight},
                                                  {"close", Icon::Close}};
    for (const auto& entry : icons) {
        // Copied out of the local array, so the lambda holds the value and not a reference to the
        // entry.
        const Icon kind = entry.second;
        m[std::string("ui/icon/") + entry.first] = [kind] { return media::icon(kind, 96); };
    }

    // Each row holds the top, bottom and glow colours in the order background takes them. The row
    // number becomes the last part of the path, so reordering rows changes which theme a path
    // shows.
    const Color themes[][3] = {{Color::hex(0x22324A), Color::hex(0x0E1622), Color::hex(0x4A7BBF, 90)},
                               {Color::hex(0x1F3B33), Color::hex(0x0C1A16), Color::hex(0x4FB08A, 80)},
                               {Color::hex(0x3E2C22), Color::hex(0x1A120D), Color::hex(0xC08A4F, 80)}};
    for (int i = 0; i < 3; ++i) {
        const auto& t = themes[i];
        // Although t is a reference, capturing it by value copies the whole row of three colours,
        // so the lambda stays valid after themes is gone.
        m["skin/background/" + std::to_string(i)] = [t] { return background(1080, 1920, t[0], t[1], t[2]); };
    }
    m["skin/X/0"] = [=] { return skinX(sq, Color::hex(0xEF5350)); };
    m["skin/X/1"] = [=] { return skinX(sq, Color::hex(0x424242)); };
    m["skin/O/0"] = [=] { return skinO(sq, Color::hex(0x42A5F5)); };
    m["skin/O/1"] = [=] { return skinO(sq, Color::hex(0xF5F5F5)); };
    return m;
}

}  // namespace

// The static is initialised once even if several threads arrive together, and the returned
// reference stays valid until the program exits.
const media::SpriteTable& gameSprites() {
    static const media::SpriteTable sprites = build();
    return sprites;
}

}  // namespace look
