/*
 * Checks text rendering, shape drawing and PNG saving by looking at sizes and single pixels
 * instead of comparing whole pictures. Text is rendered with the DejaVu Sans files found on the
 * machine, through one shared Fonts object. Measured sizes must agree with rendered ones, so that
 * layout can rely on measuring alone. Tolerances leave room for smoothed edges and rounding.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/media/Canvas.h"
#include "platform/media/Font.h"
#include "platform/media/Image.h"

namespace {

using media::Color;
using media::Fonts;
using media::TextStyle;

TEST(FontLookup, FindsDejaVuSansRegularAndBold) {
    std::string error;
    const auto files = media::findDejaVuSans(&error);
    ASSERT_TRUE(files) << error;
    EXPECT_TRUE(std::filesystem::exists(files->regular)) << files->regular;
    EXPECT_TRUE(std::filesystem::exists(files->bold)) << files->bold;
    EXPECT_NE(files->regular, files->bold);
    EXPECT_NE(files->bold.find("Bold"), std::string::npos) << files->bold;
    // The remaining text tests use this shared object and stop early when it is null.
    ASSERT_NE(Fonts::shared(), nullptr);
}

struct TextCase {
    int size;
    bool bold;
    int outline;
};

class TextRendering : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextRendering, ImageHasTheLineHeightAndTheMeasuredWidth) {
    Fonts* fonts = Fonts::shared();
    ASSERT_NE(fonts, nullptr);
    TextStyle st;
    st.size = GetParam().size;
    st.bold = GetParam().bold;
    st.outline = GetParam().outline;
    // Mixes wide and narrow letters, digits and accented ones, so the width check also covers text
    // beyond ASCII.
    const std::string text = "Checked!!! Ünïcode 12:05";
    const media::Image img = fonts->renderText(text, st);
    ASSERT_FALSE(img.empty());
    EXPECT_GT(img.countOpaque(), 0u);
    EXPECT_EQ(img.height, fonts->lineHeight(st));
    // The outline adds its width above and below. For size 48 with outline 3 the height must lie
    // between 48 + 6 = 54 and 72 + 6 = 78.
    EXPECT_GE(img.height, st.size + 2 * st.outline);
    EXPECT_LE(img.height, st.size * 3 / 2 + 2 * st.outline);
    const media::TextSize measured = fonts->measureText(text, st);
    // Exact equality is wanted: a measured box that differs by a pixel would shift text that is
    // laid out from it.
    EXPECT_EQ(measured.width, img.width);
    EXPECT_EQ(measured.height, img.height);
}

// The prefix makes the suite Styles/TextRendering, which keeps it apart from the plain tests below
// that use the name TextRendering.
INSTANTIATE_TEST_SUITE_P(Styles, TextRendering,
                         ::testing::Values(TextCase{16, false, 0}, TextCase{32, false, 0},
                                           TextCase{32, true, 0}, TextCase{48, false, 3},
                                           TextCase{64, true, 2}));

TEST(TextRendering, BoldIsWiderAndEmptyTextKeepsTheLineHeight) {
    Fonts* fonts = Fonts::shared();
    ASSERT_NE(fonts, nullptr);
    TextStyle regular;
    TextStyle bold = regular;
    bold.bold = true;
    EXPECT_GT(fonts->measureText("You Win", bold).width, fonts->measureText("You Win", regular).width);
    const media::Image empty = fonts->renderText("", regular);
    // Nothing is drawn, but the height remains that of a line, so an empty label keeps its row.
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, fonts->lineHeight(regular));
}

TEST(TextRendering, WrappedTextBreaksIntoLinesWithinTheWidth) {
    Fonts* fonts = Fonts::shared();
    ASSERT_NE(fonts, nullptr);
    TextStyle st;
    st.size = 32;
    // Wrapping happens at this width in pixels; a newline in the text breaks a line as well, which
    // the last check uses.
    st.wrapWidth = 300;
    st.centred = true;
    const std::string text = "Do you want to leave this game and go back to the menu?";
    const media::Image img = fonts->renderText(text, st);
    EXPECT_LE(img.width, 300);
    // The sentence needs at least three lines at this size; the 4 pixels are slack for line
    // spacing that differs a little from the line height.
    EXPECT_GE(img.height, 3 * fonts->lineHeight(st) - 4);
    const media::TextSize measured = fonts->measureText(text, st);
    EXPECT_EQ(measured.width, img.width);
    EXPECT_EQ(measured.height, img.height);
    EXPECT_GE(fonts->renderText("one\ntwo", st).height, 2 * fonts->lineHeight(st) - 2);
}

TEST(TextRendering, OutlineSurroundsTheFill) {
    Fonts* fonts = Fonts::shared();
    ASSERT_NE(fonts, nullptr);
    TextStyle st;
    st.size = 48;
    st.color = Color::hex(0xFFFFFF);
    st.outline = 3;
    st.outlineColor = Color::hex(0xFF0000);
    const media::Image img = fonts->renderText("O", st);
    int white = 0, red = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Color c = img.at(x, y);
            // Skips nearly all smoothed edge pixels, which are partly transparent, and counts
            // solid ones only.
            if (c.a < 250) continue;
            // Fill and outline both have full red, so green tells them apart: high in the white
            // fill, near zero in the red outline.
            if (c.r > 240 && c.g > 240) ++white;
            if (c.r > 240 && c.g < 20) ++red;
        }
    EXPECT_GT(white, 20);
    EXPECT_GT(red, 20);
}

TEST(Canvas, EdgesAreSmoothAndAlphaIsStraight) {
    media::Canvas c(40, 40);
    c.fill(media::Shape::circle(20, 20, 10), Color::hex(0xFF0000, 128));
    const media::Image img = c.toImage();
    // With colour multiplied by alpha, red would read about 128 here instead of 255.
    EXPECT_EQ(img.at(20, 20), Color::hex(0xFF0000, 128));  // colour not darkened by its alpha
    EXPECT_EQ(img.at(2, 2).a, 0);
    // A pixel on the rim is partly covered.
    const Color rim = img.at(29, 20);
    EXPECT_GT(rim.a, 10);
    EXPECT_LT(rim.a, 128);
}

TEST(Canvas, GradientRunsFromTopToBottom) {
    media::Canvas c(10, 100);
    c.fill(media::Shape::rect(0, 0, 10, 100),
           media::Paint::vertical(Color::hex(0x000000), Color::hex(0xFFFFFF), 0, 100));
    const media::Image img = c.toImage();
    EXPECT_LT(img.at(5, 1).r, 10);
    // Row 50 of 100 is half way between 0 and 255, about 128. The rows near the ends are tested
    // with a margin, since they lie just inside the gradient.
    EXPECT_NEAR(img.at(5, 50).r, 128, 4);
    EXPECT_GT(img.at(5, 98).r, 245);
}

TEST(Image, SavesAPngThatLoadsBack) {
    media::Image img(3, 2);
    img.set(1, 1, Color::hex(0x3366CC, 200));
    const std::string path = (std::filesystem::temp_directory_path() / "media_test_image.png").string();
    std::string error;
    ASSERT_TRUE(media::savePng(img, path, &error)) << error;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader may choose another pixel layout; RGBA32 guarantees the byte order red, green,
    // blue, alpha on any machine.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 3);
    EXPECT_EQ(rgba->h, 2);
    // One row down and one pixel of 4 bytes in, which is (1, 1). pitch is used instead of 3 * 4
    // because rows may be padded.
    const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + rgba->pitch + 4;
    EXPECT_EQ((Color{p[0], p[1], p[2], p[3]}), Color::hex(0x3366CC, 200));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    std::filesystem::remove(path);
    // An image without pixels cannot be saved, and the call reports it by returning false.
    EXPECT_FALSE(media::savePng(media::Image(), path));
}

}  // namespace
