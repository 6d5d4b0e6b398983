/*
 * Holds the conversions between float and text to exact rules. Written text is compared with that
 * of std::to_chars, first on chosen edge values and then on random bit patterns. The parser is
 * checked against a table of texts it must take or refuse, and then the two directions are joined:
 * the text of a finite float must parse back to the same value. The random generators have fixed
 * seeds, so a failure comes back on the next run.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "platform/base/FloatText.h"

namespace {

// Without a format or precision, to_chars writes the shortest text that reads back as the same
// float. It adds no terminating NUL, so the string is built from the two ends.
std::string toChars(float v) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, end);
}

// The web build has no floating-point to_chars: its text must be the desktop's, byte for byte, or the
// two builds would write different preference files.
TEST(FloatText, WritesWhatToCharsWrites) {
    // The shorter of plain and exponent form wins, and plain wins a tie: 0.00012345 takes ten
    // characters, as does 1.2345e-04, so it stays plain, while 0.0001 becomes 1e-04. The extremes
    // cover the largest float, the smallest normal one and two subnormals.
    const float edges[] = {0.f,
                           -0.f,
                           1.f,
                           -1.f,
                           0.5f,
                           0.1f,
                           0.7f,
                           1.f / 3,
                           100.f,
                           1e6f,
                           1234567.f,
                           1e7f,
                           123456789.f,
                           1e-4f,
                           1e-5f,
                           0.00012345f,
                           3.4028235e38f,
                           1.17549435e-38f,
                           1e-45f,
                           2.5e-40f,
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    for (float v : edges) EXPECT_EQ(platform::floatToText(v), toChars(v)) << toChars(v);
    std::mt19937 rng(7);
    for (int i = 0; i < 200000; ++i) {
        // Random bits spread over all exponents, so tiny and huge values come up as often as
        // ordinary ones.
        const std::uint32_t bits = rng();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isnan(v)) continue;
        ASSERT_EQ(platform::floatToText(v), toChars(v)) << "bits " << bits;
    }
}

// The parser takes the whole text or nothing, so a space on either side is refused. Numbers beyond
// the range of float are refused too, not turned into infinity or zero.
TEST(FloatText, ReadsBackAndRefusesWhatIsNotANumber) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    const Case cases[] = {{"1.5", 1.5f},
                          {"-2", -2.f},
                          {".5", 0.5f},
                          {"5.", 5.f},
                          {"3e-2", 0.03f},
                          {"1E+3", 1000.f},
                          {"inf", INFINITY},
                          {"-inf", -INFINITY},
                          {"", std::nullopt},
                          {"+1", std::nullopt},
                          {" 1", std::nullopt},
                          {"1 ", std::nullopt},
                          {"0x10", std::nullopt},
                          {"1e", std::nullopt},
                          {"e5", std::nullopt},
                          {".", std::nullopt},
                          {"1.2.3", std::nullopt},
                          {"1e99", std::nullopt},
                          {"-1e99", std::nullopt},
                          {"1e-99", std::nullopt},
                          {"abc", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(platform::floatFromText(c.text), c.value) << '"' << c.text << '"';
    // NaN is unequal to itself, so it can't be a row of the table.
    EXPECT_TRUE(std::isnan(*platform::floatFromText("nan")));
    std::mt19937 rng(11);
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t bits = rng();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        // An empty optional is unequal to any float, so a refused text fails here as well.
        ASSERT_EQ(platform::floatFromText(platform::floatToText(v)), v) << platform::floatToText(v);
    }
}

}  // namespace
