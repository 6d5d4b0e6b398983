// Writes every sprite of the table as PNG and every sound as WAV into a folder (default /tmp/look_dump),
// with each sound's length, peak and the time it took to synthesise.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/look/GameSounds.h"
#include "game/look/GameSprites.h"
#include "platform/media/Canvas.h"
#include "platform/media/Font.h"
#include "platform/media/Image.h"

namespace {
// Turns a table path into one flat file name, so "ui/icon/home" is saved as "ui_icon_home" and no
// subfolder is needed. The path comes in by value, so the table's own key stays as it is. Two
// paths that differ only in '/' against '_' would land on the same file.
std::string fileName(std::string path) {
    for (char& c : path)
        if (c == '/') c = '_';
    return path;
}
}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : "/tmp/look_dump";
    std::filesystem::create_directories(dir);
    using Clock = std::chrono::steady_clock;
    // Counts the sprites and sounds that could not be made or saved. One failure does not stop the
    // run, but it turns the exit status into 1.
    int failures = 0;
    for (const auto& [path, factory] : look::gameSprites()) {
        const auto t0 = Clock::now();
        const media::Image img = factory();
        // The clock is read before the image is saved, so the figure covers drawing only, not PNG
        // encoding.
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        std::string error;
        const std::string out = (dir / (fileName(path) + ".png")).string();
        if (!media::savePng(img, out, &error)) {
            std::printf("%-24s FAILED %s\n", path.c_str(), error.c_str());
            ++failures;
            continue;
        }
        std::printf("%-24s %4d x %-4d %7.1f ms\n", path.c_str(), img.width, img.height, ms);
    }
    auto names = look::soundEffectNames();
    // The music is not among the effect names, so it is added to this local copy to go through the
    // same loop.
    names.push_back(look::kMusicName);
    for (const std::string& name : names) {
        const auto t0 = Clock::now();
        const auto pcm = look::synthesizeSound(name);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        const std::string out = (dir / (fileName(name) + ".wav")).string();
        // The empty result is tested first, so a name without a sound is never dereferenced.
        if (!pcm || !media::writeWav(*pcm, out)) {
            std::printf("%-24s FAILED\n", name.c_str());
            ++failures;
            continue;
        }
        double sum = 0;
        // Summed as double because one full-scale sample squared is already 2^30, and two of them
        // would overflow a 32-bit int.
        for (std::int16_t v : pcm->samples) sum += static_cast<double>(v) * v;
        // Dividing by 32768 puts the result on a scale of 0 to 1: samples that are all 16384 give
        // 0.5. An empty clip gives 0 instead of a division by zero.
        const double rms = pcm->samples.empty() ? 0 : std::sqrt(sum / pcm->samples.size()) / 32768.0;
        std::printf("%-24s %6.2f s  peak %.3f  rms %.3f  %7.1f ms\n", name.c_str(), pcm->seconds(),
                    pcm->peak(), rms, ms);
    }
    // A look at the pieces and marks together: the start position on the board, a few marks, and the icons.
    const auto& sprites = look::gameSprites();
    // The board takes 8 squares of 135 pixels, 1080 each way; the extra 240 rows below hold the
    // icons and controls.
    media::Canvas sheet(1080, 1080 + 240);
    sheet.draw(sprites.at("ui/board_coords")(), 0, 0);
    const char* back = "RNBQKBNR";
    // Rows count from the top, so Black's pieces take rows 0 and 1 and White's take rows 6 and 7.
    // For f = 3 the letter is Q, and both queens stand at x = 405.
    for (int f = 0; f < 8; ++f) {
        const std::string w(1, back[f]);
        sheet.draw(sprites.at("skin/black/b" + w)(), f * 135, 0);
        sheet.draw(sprites.at("skin/black/bP")(), f * 135, 135);
        sheet.draw(sprites.at("skin/white/wP")(), f * 135, 6 * 135);
        sheet.draw(sprites.at("skin/white/w" + w)(), f * 135, 7 * 135);
    }
    // This mark is 130 pixels wide, not 135, so it is moved in by 2 to sit about centred in its
    // square.
    sheet.draw(sprites.at("hint/last_move")(), 4 * 135 + 2, 4 * 135 + 2);
    sheet.draw(sprites.at("hint/selected")(), 3 * 135, 5 * 135);
    sheet.draw(sprites.at("hint")(), 3 * 135, 3 * 135);
    sheet.draw(sprites.at("hint/can_eat")(), 2 * 135, 1 * 135);
    sheet.draw(sprites.at("hint/piece_can_move")(), 6 * 135, 7 * 135);
    sheet.draw(sprites.at("hint/error")(), 5 * 135, 4 * 135);
    sheet.fill(media::Shape::rect(0, 1080, 1080, 240), media::Color::hex(0x2B3445));
    // Ten icons of 96 pixels at a step of 106 run from x = 10 to 1060, just inside the sheet.
    int x = 10;
    for (const char* name : {"home", "undo", "settings", "sound", "sound_off", "music", "music_off",
                             "arrow_left", "arrow_right", "close"}) {
        sheet.draw(sprites.at(std::string("ui/icon/") + name)(), x, 1090);
        x += 106;
    }
    // The second row starts at y = 1200, below the icons, which end at 1186. The 120-pixel loading
    // sprite then ends exactly at the sheet's lower edge, 1320.
    x = 10;
    for (const char* name :
         {"ui/toggle/on", "ui/toggle/off", "ui/slider/knob", "ui/loading", "ui/turn_indicator"}) {
        sheet.draw(sprites.at(name)(), x, 1200);
        x += 130;
    }
    sheet.draw(sprites.at("ui/avatar/white")().width ? sprites.at("ui/avatar/white")() : media::Image(), 700,
               1080);
    sheet.draw(sprites.at("ui/avatar/black")(), 890, 1080);
    media::savePng(sheet.toImage(), (dir / "preview.png").string());

    // Without a shared font set the text sample is skipped, and the exit status does not change.
    if (media::Fonts* fonts = media::Fonts::shared()) {
        media::Canvas text(800, 420);
        text.fill(media::Shape::rect(0, 0, 800, 420), media::Color::hex(0x34425E));
        media::TextStyle st;
        st.size = 64;
        st.bold = true;
        st.outline = 3;
        st.outlineColor = media::Color::hex(0x1B2230);
        text.draw(fonts->renderText("Checked!!! 03:27", st), 20, 10);
        media::TextStyle body;
        body.size = 34;
        // Wrapping at 560 and drawing at x = 120 leaves an equal margin of 120 on both sides of
        // the 800-pixel canvas.
        body.wrapWidth = 560;
        body.centred = true;
        body.color = media::Color::hex(0xE0E6F0);
        text.draw(
            fonts->renderText("Do you want to leave this game? Your progress is kept. Ünïcødé ♔♕♖", body),
            120, 120);
        media::savePng(text.toImage(), (dir / "text.png").string());
    }
    std::printf("written to %s\n", dir.string().c_str());
    return failures == 0 ? 0 : 1;
}
