/*
 * Owns the single set of stage ladders and keeps each one in step with its file. Instance creates
 * the object and loads the ladders, lookups then work on the maps in memory, and UpdateStageResult
 * changes a map and rewrites its whole file. ladder and fileName translate a mode into its map and
 * file, giving null for a mode without stages. File trouble does not stop the work but collects in
 * _problems.
 */
#include "settings/StageManager.h"

#include <cstdint>

#include "platform/storage/DataFolder.h"
#include "settings/StageUtils.h"

namespace {

std::unique_ptr<StageManager>& slot() {
    static std::unique_ptr<StageManager> instance;
    return instance;
}

std::string& dataPath() {
    static std::string folder;
    return folder;
}

// LoadStage dereferences ladder and uses fileName for each entry without a null check, so a level
// added here needs a case in both switches.
constexpr GameModeType kLevels[] = {GameModeType::EASY, GameModeType::MEDIUM, GameModeType::HARD,
                                    GameModeType::EXPERT, GameModeType::MASTER};

}  // namespace

StageManager& StageManager::Instance() {
    if (!slot()) {
        // The folder is read only when an instance is created. To move to another folder, call
        // SetDataPath, then ResetInstance, then Instance.
        std::string folder = dataPath().empty() ? platform::DataFolder::path() : dataPath();
        slot().reset(new StageManager(folder));
        slot()->LoadStage();
    }
    return *slot();
}

void StageManager::SetDataPath(const std::string& folder) {
    dataPath() = folder;
}

void StageManager::ResetInstance() {
    // References obtained earlier from Instance dangle after this.
    slot().reset();
}

const char* StageManager::fileName(GameModeType type) {
    switch (type) {
        case GameModeType::EASY:
            return FILE_NAME_EASY;
        case GameModeType::MEDIUM:
            return FILE_NAME_MEDIUM;
        case GameModeType::HARD:
            return FILE_NAME_HARD;
        case GameModeType::EXPERT:
            return FILE_NAME_EXPERT;
        case GameModeType::MASTER:
            return FILE_NAME_MASTER;
        default:
            return nullptr;
    }
}

StageMap* StageManager::ladder(GameModeType type) {
    switch (type) {
        case GameModeType::EASY:
            return &mStageEasy;
        case GameModeType::MEDIUM:
            return &mStageMedium;
        case GameModeType::HARD:
            return &mStageHard;
        case GameModeType::EXPERT:
            return &mStageExpert;
        case GameModeType::MASTER:
            return &mStageMaster;
        default:
            return nullptr;
    }
}

const StageMap* StageManager::ladder(GameModeType type) const {
    // The cast is sound because the other overload only picks an address and changes nothing.
    return const_cast<StageManager*>(this)->ladder(type);
}

void StageManager::LoadStage() {
    for (GameModeType level : kLevels) {
        std::string path = filePath(fileName(level));
        std::string damage;
        std::optional<StageMap> loaded = StageUtils::LoadData(path, &damage);
        if (!damage.empty()) _problems.push_back(path + " is damaged: " + damage);
        StageMap& map = *ladder(level);
        // A damaged file arrives as an empty map, not as none, so it is taken over here and the
        // file is not overwritten with a new ladder. Only an absent file reaches the code below,
        // which creates stages 0 to 299.
        if (loaded) {
            map = std::move(*loaded);
            continue;
        }
        map.clear();
        for (int32_t id = 0; id < MAX_LEVEL; ++id) map.emplace(id, std::make_shared<StageInfo>(id));
        save(level);
    }
}

// The type must have a ladder, as both lookups are used unchecked.
bool StageManager::save(GameModeType type) {
    const std::string path = filePath(fileName(type));
    std::string error;
    if (StageUtils::Save(path, *ladder(type), &error)) return true;
    _problems.push_back("cannot write " + path + ": " + error);
    return false;
}

int StageManager::getCurrentStage(GameModeType type) const {
    const StageMap* map = ladder(type);
    if (!map) return 0;
    for (int32_t id = 0; id < MAX_LEVEL; ++id) {
        // With stages 0 to 4 unlocked and 5 locked, the search stops at id 5 and returns 4.
        auto it = map->find(id);
        // A ladder with a gap (a damaged file) counts the gap as locked.
        if (it == map->end() || !it->second || it->second->IsUnlock != 1) return id - 1;
    }
    return 0;
}

void StageManager::UpdateStageResult(GameModeType type, int id, std::shared_ptr<StageInfo> stage) {
    StageMap* map = ladder(type);
    if (!map || !stage) return;
    auto it = map->find(id);
    if (it == map->end()) return;
    // The ladder now shares the caller's object, while holders of the old record keep the old one.
    it->second = std::move(stage);
    // The guard keeps id + 1 from overflowing. The last stage, 299, has no successor, so only its
    // own result is saved.
    if (id < INT32_MAX) {
        auto next = map->find(id + 1);
        if (next != map->end() && next->second) next->second->IsUnlock = 1;
    }
    save(type);
}

std::vector<std::shared_ptr<StageInfo>> StageManager::getListWithPage(GameModeType mode, int page) const {
    std::vector<std::shared_ptr<StageInfo>> list;
    const StageMap* map = ladder(mode);
    if (!map) return list;
    // 64-bit arithmetic keeps page * 12 from overflowing for large pages, and ids outside int32_t
    // are skipped before the narrowing cast. Page 24 gives 288 to 299, the last full page of a new
    // ladder.
    int64_t first = int64_t{page} * 12;
    for (int64_t id = first; id < first + 12; ++id) {
        if (id < INT32_MIN || id > INT32_MAX) continue;
        auto it = map->find(static_cast<int32_t>(id));
        if (it != map->end()) list.push_back(it->second);
    }
    return list;
}

std::shared_ptr<StageInfo> StageManager::getNextStageInfo(GameModeType mode, int id) const {
    const StageMap* map = ladder(mode);
    // Stage id itself need not exist: -1 yields stage 0.
    if (!map || id == INT32_MAX) return nullptr;
    auto it = map->find(id + 1);
    return it == map->end() ? nullptr : it->second;
}
