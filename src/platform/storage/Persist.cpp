/*
 * Gives desktop builds an empty persistDataFolder, so callers need no platform check.
 */
#include "platform/storage/Persist.h"

namespace platform {

void persistDataFolder() {}

}  // namespace platform
