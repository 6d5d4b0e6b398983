#include <emscripten.h>

#include "platform/storage/Persist.h"

namespace platform {

void persistDataFolder() {
    // The page's runtime (web/pre.js) queues FS.syncfs and keeps the "saved" flag.
    EM_ASM({
        if (Module.chessPersist) Module.chessPersist();
    });
}

}  // namespace platform
