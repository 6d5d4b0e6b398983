#include "platform/base/FloatText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

std::string floatToText(float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    // The fewest significant digits that read back as the same float; printf rounds correctly, so at
    // that length its digits are the closest ones.
    char sci[32];
    int digits = 1;
    for (; digits <= 9; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, double(value));
        if (std::strtof(sci, nullptr) == value) break;
    }
    // sci is "-d.ddde+XX": pull out the sign, the digits and the exponent.
    const bool negative = sci[0] == '-';
    const char* p = sci + (negative ? 1 : 0);
    std::string mantissa;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') mantissa += *p;
    const int exponent = std::atoi(p + 1);

    std::string scientific = mantissa.substr(0, 1);
    if (mantissa.size() > 1) scientific += "." + mantissa.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += exp;

    std::string fixed;
    const int n = int(mantissa.size());
    if (exponent < 0) {
        fixed = "0." + std::string(std::size_t(-exponent - 1), '0') + mantissa;
    } else if (exponent + 1 >= n) {
        // A whole number longer than its shortest digits is written exactly, as to_chars does
        // (123456792, not 123456790): the same length, so the choice of notation stays.
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(double(value)));
        fixed = whole;
    } else {
        fixed =
            mantissa.substr(0, std::size_t(exponent + 1)) + "." + mantissa.substr(std::size_t(exponent + 1));
    }
    const std::string& shorter = fixed.size() <= scientific.size() ? fixed : scientific;
    return negative ? "-" + shorter : shorter;
}

std::optional<float> floatFromText(std::string_view text) {
    std::string_view body = text;
    if (!body.empty() && body.front() == '-') body.remove_prefix(1);
    if (body == "inf" || body == "infinity" || body == "nan") {
        const float v = body == "nan" ? std::nanf("") : HUGE_VALF;
        return text.front() == '-' ? -v : v;
    }
    // digits [. digits] [e [sign] digits], with at least one digit in the mantissa
    std::size_t i = 0, mantissaDigits = 0;
    auto digitsFrom = [&] {
        std::size_t count = 0;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++count;
        return count;
    };
    mantissaDigits += digitsFrom();
    if (i < body.size() && body[i] == '.') {
        ++i;
        mantissaDigits += digitsFrom();
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
        if (digitsFrom() == 0) return std::nullopt;
    }
    if (i != body.size()) return std::nullopt;
    const std::string copy(text);
    errno = 0;
    const float value = std::strtof(copy.c_str(), nullptr);
    if (errno == ERANGE && (std::isinf(value) || value == 0)) return std::nullopt;
    return value;
}

}  // namespace platform
