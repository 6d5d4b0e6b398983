#include "board_view/ChessUtils.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

std::shared_ptr<const engine::Sprite> ChessUtils::getPieceResouce(int value) {
    auto it = resourcePathMap.find(value);
    if (it == resourcePathMap.end()) {
        // A bad code shows nothing rather than taking the screen down.
        platform::Log::debug("no piece sprite for code " + std::to_string(value));
        return nullptr;
    }
    return engine::resources().loadSprite(it->second);
}
