#pragma once
// The game's sounds, synthesised by our own code (nothing is shipped or downloaded):
//   "Sounds/click"         soft blip of a button
//   "Sounds/chessmove"     wooden knock of a piece set down
//   "Sounds/checked"       two-tone alert
//   "Sounds/select_piece"  bright two-note pick-up
//   "Sounds/error"         low, soft buzzing thud
//   "Sounds/win"           rising arpeggio into a major chord
//   "Sounds/lose"          falling minor figure
//   "Musics/music"         a calm 24 s loop (pad, bass, plucks, melody), seamless at the loop point
// All are 44.1 kHz 16-bit stereo with their peak well below full scale.
#include <optional>
#include <string>
#include <vector>

#include "platform/media/MediaTables.h"
#include "platform/media/Pcm.h"

namespace look {

using media::Pcm;

// The effect paths above, in that order, and the music's path.
const std::vector<std::string>& soundEffectNames();
inline const std::string kMusicName = "Musics/music";

// Renders a clip by path, every call anew; nothing for an unknown path.
std::optional<Pcm> synthesizeSound(const std::string& name);
Pcm synthesizeMusic();

// The same, rendered once and kept for the life of the process (safe from any thread); null for an
// unknown path.
const Pcm* cachedSound(const std::string& name);

// Every clip above by its path, for the engine layer's installer.
const media::SoundTable& gameSounds();

}  // namespace look
