#include <filesystem>

#include "platform/media/Font.h"

// The web build bundles the typeface (subset to the glyphs the game draws) in its preloaded files.
namespace media {

std::optional<FontFiles> findDejaVuSans(std::string* error) {
    FontFiles files{"/fonts/DejaVuSans.ttf", "/fonts/DejaVuSans-Bold.ttf"};
    std::error_code ec;
    if (!std::filesystem::exists(files.regular, ec) || !std::filesystem::exists(files.bold, ec)) {
        if (error) *error = "the bundled fonts are missing from /fonts";
        return std::nullopt;
    }
    return files;
}

}  // namespace media
