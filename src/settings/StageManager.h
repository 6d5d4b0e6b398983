#pragma once
// The five stage ladders (one per computer level), loaded from their files on first use.
#include <memory>
#include <string>
#include <vector>

#include "settings/GameEnums.h"
#include "settings/StageInfo.h"

class StageManager {
  public:
    static constexpr int32_t MAX_LEVEL = 300;
    static constexpr const char* FILE_NAME_EASY = "datasteasy.dat";
    static constexpr const char* FILE_NAME_MEDIUM = "datastmedium.dat";
    static constexpr const char* FILE_NAME_HARD = "datasthard.dat";
    static constexpr const char* FILE_NAME_EXPERT = "datastexpert.dat";
    static constexpr const char* FILE_NAME_MASTER = "datastmaster.dat";

    StageMap mStageEasy;
    StageMap mStageMedium;
    StageMap mStageHard;
    StageMap mStageExpert;
    StageMap mStageMaster;

    StageMap& StageEasy() { return mStageEasy; }
    StageMap& MStageMedium() { return mStageMedium; }
    StageMap& MStageHard() { return mStageHard; }
    StageMap& MStageExpert() { return mStageExpert; }

    // The first call creates the instance in the data folder and runs LoadStage.
    static StageManager& Instance();
    // The folder of the stage files for instances created from now on; empty means the data folder.
    static void SetDataPath(const std::string& folder);
    // Drops the instance so that the next Instance() loads afresh (tools, tests).
    static void ResetInstance();

    // Loads each level's ladder; a level without a file gets a new ladder, saved at once.
    void LoadStage();
    // The stage just before the first locked one (-1 when stage 0 is locked); 0 when all are
    // unlocked and for a level without a ladder.
    int getCurrentStage(GameModeType type) const;
    // Replaces stage id, unlocks id + 1, and rewrites that level's file, when the ladder holds id.
    void UpdateStageResult(GameModeType type, int id, std::shared_ptr<StageInfo> stage);
    // Stages page * 12 to page * 12 + 11 that exist, ascending.
    std::vector<std::shared_ptr<StageInfo>> getListWithPage(GameModeType mode, int page) const;
    // Stage id + 1 of the level, or none.
    std::shared_ptr<StageInfo> getNextStageInfo(GameModeType mode, int id) const;

    // What went wrong with the files since this instance was made, one line each: a ladder file that
    // could not be read ("FILE is damaged: why") or written ("cannot write FILE: why").
    const std::vector<std::string>& problems() const { return _problems; }

    // The path of a level's file: the folder, "//", the name.
    std::string filePath(const char* fileName) const { return _folder + "//" + fileName; }

  private:
    explicit StageManager(std::string folder) : _folder(std::move(folder)) {}
    const StageMap* ladder(GameModeType type) const;
    StageMap* ladder(GameModeType type);
    static const char* fileName(GameModeType type);

    bool save(GameModeType type);

    std::string _folder;
    std::vector<std::string> _problems;
};
