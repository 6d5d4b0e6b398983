/*
 * Picks the sprite paths lying directly in one folder, leaving out deeper ones.
 */
#include "platform/media/MediaTables.h"

namespace media {

std::vector<std::string> spritesUnder(const SpriteTable& sprites, const std::string& folder) {
    std::vector<std::string> out;
    // "skin" and "skin/" give the same prefix; an empty folder selects paths without a slash.
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (const auto& [path, factory] : sprites)
        if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
            path.find('/', prefix.size()) == std::string::npos)
            out.push_back(path);
    return out;
}

}  // namespace media
