/*
 * Walks the arguments from left to right, finds each one's row by exact name and hands the row its
 * value, so setters take effect while the walk goes on. Flags and numbers are ordinary rows whose
 * closures wrap a typed setter. The first error ends the walk, and what earlier arguments have set
 * stays set. Checks run after the last argument, so they see the final values whatever the order
 * on the command line.
 */
#include "platform/engine/Options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

std::string formatNumber(double v) {
    // %g keeps six significant digits, which fits 32 bytes for any double; a bound such as 1234567
    // shows as 1.23457e+06.
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

}  // namespace

std::optional<double> parseNumber(const std::string& text) {
    // strtod skips leading blanks and reads "inf", "nan" and hex floats: none of them is a count of
    // seconds or frames anyone means to type.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    // Only the characters are tested here, their order is left to strtod: "1e3" passes as 1000,
    // while "1-2" is refused below because strtod stops at the '-'.
    for (char c : text)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' ||
              c == 'E'))
            return std::nullopt;
    // strtod sets errno on a range error but never clears it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Parsing has to reach the end of the text. This also refuses "-", where strtod converts
    // nothing and leaves end at the start.
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    return v;
}

void OptionTable::add(Option row) {
    for (Option& existing : _rows)
        if (existing.name == row.name) {
            // Replaced in place, so the row keeps its position in the help.
            existing = std::move(row);
            return;
        }
    _rows.push_back(std::move(row));
}

void OptionTable::addFlag(const std::string& name, const std::string& help, std::function<void()> set) {
    // The empty value name is what tells parse not to consume the next argument.
    add({name, "", help, [set = std::move(set)](const std::string&) -> OptionError {
             set();
             return std::nullopt;
         }});
}

void OptionTable::addNumber(const std::string& name, const std::string& valueName, const std::string& help,
                            double min, double max, bool integer, std::function<void(double)> set) {
    // The bounds are captured by value because the row outlives this call. With 1 to 1000 and
    // integer set, "2.5" is refused since its floor is 2, while "2.0" is accepted.
    add({name, valueName, help, [=, set = std::move(set)](const std::string& value) -> OptionError {
             const std::optional<double> v = parseNumber(value);
             if (!v || *v < min || *v > max || (integer && std::floor(*v) != *v))
                 return "'" + value + "' is not a " + (integer ? "whole number" : "number") + " from " +
                        formatNumber(min) + " to " + formatNumber(max);
             set(*v);
             return std::nullopt;
         }});
}

void OptionTable::addCheck(std::function<OptionError()> check) {
    _checks.push_back(std::move(check));
}

const Option* OptionTable::find(const std::string& name) const {
    for (const Option& row : _rows)
        if (row.name == name) return &row;
    return nullptr;
}

OptionError OptionTable::parse(int argc, const char* const* argv) const {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args);
}

OptionError OptionTable::parse(const std::vector<std::string>& args) const {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        const Option* row = find(name);
        if (!row) {
            if (name.rfind("-", 0) == 0) return "unknown option '" + name + "' (--help lists them)";
            return "unexpected argument '" + name + "' (--help lists the options)";
        }
        std::string value;
        if (!row->valueName.empty()) {
            if (i + 1 >= args.size()) return name + " needs a value: " + name + " " + row->valueName;
            // The next argument is taken as the value even when it starts with '-', which lets
            // negative numbers through.
            value = args[++i];
        }
        if (OptionError error = row->parse(value)) return name + ": " + *error;
    }
    for (const auto& check : _checks)
        if (OptionError error = check()) return error;
    return std::nullopt;
}

std::string OptionTable::help(const std::string& program) const {
    std::size_t width = 0;
    const auto left = [](const Option& row) {
        return row.valueName.empty() ? row.name : row.name + " " + row.valueName;
    };
    for (const Option& row : _rows) width = std::max(width, left(row).size());
    std::string text = "Usage: " + program + " [options]\n\nOptions:\n";
    for (const Option& row : _rows) {
        const std::string l = left(row);
        // Pads to the widest left column plus two: with "--fps N" (7) beside a widest entry of 9,
        // four spaces follow.
        text += "  " + l + std::string(width - l.size() + 2, ' ') + row.help + "\n";
    }
    return text;
}

}  // namespace engine
