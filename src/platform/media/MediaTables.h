#pragma once
// What a game hands the engine layer to install: its sprites and its sounds, each by resource path. The
// media library draws and synthesises; which pictures and clips exist, and under which names, is the
// game's business.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/media/Image.h"
#include "platform/media/Pcm.h"

namespace media {

using SpriteFactory = std::function<Image()>;
using SpriteTable = std::map<std::string, SpriteFactory>;

// A clip rendered once and kept for the life of the process (safe from any thread); null when it cannot be
// made.
using SoundFactory = std::function<const Pcm*()>;
using SoundTable = std::map<std::string, SoundFactory>;

// The paths directly inside a folder ("skin/background" -> "skin/background/0", ...), in path order; what
// loading "every sprite of a folder" needs.
std::vector<std::string> spritesUnder(const SpriteTable& sprites, const std::string& folder);

}  // namespace media
