#pragma once
// Floats as text: the shortest decimal that reads back as the same float, written in fixed or
// scientific notation, whichever is shorter (fixed on a tie). That is what std::to_chars(float) writes;
// this version works without the floating-point to_chars and from_chars, which some standard libraries
// (the web build's) lack, so every build writes the same preference files.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::string floatToText(float value);

// Reads what floatToText writes, and any plain decimal ("1.5", "-2", ".5", "3e-2", "inf", "nan"). The
// whole text must be the number: no spaces, no leading '+', no hexadecimal. Nothing for anything else
// or a value out of the float's range.
std::optional<float> floatFromText(std::string_view text);

}  // namespace platform
