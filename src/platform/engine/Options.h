#pragma once
// A command-line option table: each row names an option, the value it takes (if any), a line of help
// and a parse function that either accepts the value or says what is wrong with it. Every part of the
// program adds its own rows, the table parses argv once, and the help text is printed from the same
// rows, so an option cannot be parsed without being listed or listed without being parsed.
//
//   OptionTable table;
//   table.addNumber("--fps", "N", "frames per second", 1, 1000, true, [&](double v) { fps = int(v); });
//   if (auto error = table.parse(argc, argv)) { std::cerr << *error << '\n'; return 2; }
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// An error text, or nothing when all went well.
using OptionError = std::optional<std::string>;

struct Option {
    std::string name;       // "--fps"
    std::string valueName;  // "N"; empty for a flag, which takes no value
    std::string help;       // one line
    // Receives the value (empty for a flag). The error text should name the value; the table puts the
    // option's name in front of it.
    std::function<OptionError(const std::string& value)> parse;
};

class OptionTable {
  public:
    // A row with the name of an existing one replaces it.
    void add(Option row);
    void addFlag(const std::string& name, const std::string& help, std::function<void()> set);
    // A finite number in [min, max] (a whole one when `integer`); the error names the bounds.
    void addNumber(const std::string& name, const std::string& valueName, const std::string& help, double min,
                   double max, bool integer, std::function<void(double)> set);

    // A check that runs once every option has been applied, for rules between options ("--moves needs
    // --mode"); it returns the whole message.
    void addCheck(std::function<OptionError()> check);

    // Applies the rows in the order the options appear. Stops at the first unknown option, stray
    // argument, missing value or refused value and returns its message; then runs the checks.
    OptionError parse(int argc, const char* const* argv) const;
    OptionError parse(const std::vector<std::string>& args) const;  // without the program name

    // "Usage: <program> [options]" and one aligned line per row, in the order they were added.
    std::string help(const std::string& program) const;

    const std::vector<Option>& rows() const { return _rows; }

  private:
    const Option* find(const std::string& name) const;

    std::vector<Option> _rows;
    std::vector<std::function<OptionError()>> _checks;
};

// Reads a whole string as a number: no trailing text, no infinity or NaN.
std::optional<double> parseNumber(const std::string& text);

}  // namespace engine
