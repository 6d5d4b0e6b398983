#pragma once
// One stage of a level's ladder. Field names are the ones the stage files carry.
#include <cstdint>
#include <map>
#include <memory>

struct StageInfo {
    static constexpr int32_t kNoTime = 2147483647;

    int32_t timePlay = kNoTime;
    int32_t Id = 0;
    int32_t Star = 0;
    int32_t IsDone = 0;
    int32_t IsUnlock = 0;

    StageInfo() = default;
    // A new record for stage id: only stage 0 starts unlocked.
    explicit StageInfo(int32_t id) : Id(id), IsUnlock(id == 0 ? 1 : 0) {}

    int32_t TimePlay() const { return timePlay; }
    void TimePlay(int32_t value) { timePlay = value; }

    bool operator==(const StageInfo&) const = default;
};

// Stage number -> record. Records are shared: GameInfo.CurrentState points into a ladder.
using StageMap = std::map<int32_t, std::shared_ptr<StageInfo>>;
