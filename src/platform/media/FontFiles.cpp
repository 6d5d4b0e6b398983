/*
 * Looks up the regular and bold font files through fontconfig, accepting a match only if its
 * family is exactly the wanted one. Both lookups share one configuration, and the result is given
 * only when both succeed.
 */
#include <fontconfig/fontconfig.h>

#include "platform/media/Font.h"

// The desktop finds the typeface through fontconfig.
namespace media {
namespace {

std::optional<std::string> matchFile(FcConfig* config, const char* pattern, std::string* error) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) {
        if (error) *error = "fontconfig could not parse the pattern";
        return std::nullopt;
    }
    // fontconfig needs both substitutions applied to the pattern before FcFontMatch, or the match
    // may be wrong.
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pat, &result);
    FcPatternDestroy(pat);
    std::optional<std::string> file;
    if (match) {
        FcChar8* family = nullptr;
        FcChar8* path = nullptr;
        // FcFontMatch always answers with something; only the real family will do.
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
            std::string(reinterpret_cast<const char*>(family)) == "DejaVu Sans") {
            file = reinterpret_cast<const char*>(path);
        } else if (error) {
            *error = std::string("font \"") + pattern +
                     "\" not found (install the Debian package fonts-dejavu-core); fontconfig offered " +
                     (family ? reinterpret_cast<const char*>(family) : "nothing");
        }
        // family and path point into match, so the file name is copied and the message built
        // before it is destroyed.
        FcPatternDestroy(match);
    } else if (error) {
        *error =
            std::string("font \"") + pattern + "\" not found (install the Debian package fonts-dejavu-core)";
    }
    return file;
}

}  // namespace

std::optional<FontFiles> findDejaVuSans(std::string* error) {
    // A private configuration, destroyed after the lookup, so nothing of fontconfig outlives it.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        if (error) *error = "fontconfig could not load its configuration";
        return std::nullopt;
    }
    FontFiles files;
    auto regular = matchFile(config, "DejaVu Sans:style=Book", error);
    // Bold is looked up only after regular was found, so *error keeps the reason of the first
    // failure.
    auto bold = regular ? matchFile(config, "DejaVu Sans:style=Bold", error) : std::nullopt;
    // The paths are copies in std::string by now, so they stay valid without the configuration.
    FcConfigDestroy(config);
    if (!regular || !bold) return std::nullopt;
    files.regular = *regular;
    files.bold = *bold;
    return files;
}

}  // namespace media
