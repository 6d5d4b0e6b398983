#include "nrbf_fuzz_entry.h"

#include <string>

#include "platform/storage/Nrbf.h"
#include "rules/ktBoard.h"
#include "session/saved/ChessProgressUtils.h"
#include "settings/StageUtils.h"

int fuzzNrbfOne(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    auto acceptAll = [](const platform::nrbf::ClassShape&, const std::map<int32_t, std::string>&) {
        return true;
    };
    auto generic = platform::nrbf::read(bytes, acceptAll);
    // Whatever was read must write out again without trouble.
    if (generic.document) (void)platform::nrbf::write(*generic.document);
    (void)StageUtils::Decode(bytes);
    std::shared_ptr<ChessSnapshot> snapshot;
    if (ChessProgressUtils::Decode(bytes, snapshot) == ChessProgressUtils::DecodeStatus::Ok) {
        // A decoded game must replay without harm, legal or not, and write out again.
        ktBoard board;
        ChessProgressUtils::ReplaySnapshot(*snapshot, board);
        (void)ChessProgressUtils::Encode(*snapshot);
    }
    return 0;
}
