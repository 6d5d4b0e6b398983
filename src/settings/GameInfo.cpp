/*
 * Moves the settings between the record's fields and ZPlayerPrefs. Saving has two steps: stageData
 * sets the entries and Save flushes them. SaveData and setBestTime do both, putBestTime leaves the
 * flush to its caller, and setPlayAs writes just the colour choice. CurrentMode and CurrentState
 * are neither loaded nor saved here.
 */
#include "settings/GameInfo.h"

#include <cmath>

#include "platform/base/Random.h"
#include "platform/storage/PreferenceStore.h"
#include "settings/ZPlayerPrefs.h"

void GameInfo::LoadData() {
    auto load = [](const char* key, int32_t defaultValue) {
        return ZPlayerPrefs::ParseInt(ZPlayerPrefs::GetString(key)).value_or(defaultValue);
    };
    // The cast accepts any stored number, so a value outside the members stays in the field;
    // newGamePlayerIsWhite handles it in its default case.
    CurrentPlayAsType = static_cast<PlayAsType>(load("kPlayAs", 0));
    FirstMove = static_cast<::FirstMove>(load("kFirstMove", 0));
    ShowAvailableMoves = load("kShowAvailableMove", 1);
    ShowLastMove = load("kShowLastMove", 1);
    FlipBoard = load("kFlipBoard", 0);
    SkinBoard = load("kSkinBoard", 0);
    SkinBlack = load("kSkinBlack", 0);
    SkinWhite = load("kSkinWhite", 0);
    // The default is the largest 32-bit value, so any other time compares as shorter.
    BestTimeEasy = load("kBestTimeEasy", kNoBestTime);
    BestTimeMedium = load("kBestTimeMedium", kNoBestTime);
    BestTimeHard = load("kBestTimeHard", kNoBestTime);
    BestTimeExpert = load("kBestTimeExpert", kNoBestTime);
    BestTimePvp = load("kBestTimePvP", kNoBestTime);
    PlayerRateApp = load("kPlayerRateApp", 0);
    PromotionRule = static_cast<::PromotionRule>(load("kPromotionRule", 0));
}

void GameInfo::SaveData() {
    stageData();
    ZPlayerPrefs::Save();
}

// A new stored field needs a line here and one in LoadData under the same key.
void GameInfo::stageData() {
    ZPlayerPrefs::SetInt("kPlayAs", static_cast<int32_t>(CurrentPlayAsType));
    ZPlayerPrefs::SetInt("kFirstMove", static_cast<int32_t>(FirstMove));
    ZPlayerPrefs::SetInt("kShowAvailableMove", ShowAvailableMoves);
    ZPlayerPrefs::SetInt("kShowLastMove", ShowLastMove);
    ZPlayerPrefs::SetInt("kFlipBoard", FlipBoard);
    ZPlayerPrefs::SetInt("kSkinBoard", SkinBoard);
    ZPlayerPrefs::SetInt("kSkinBlack", SkinBlack);
    ZPlayerPrefs::SetInt("kSkinWhite", SkinWhite);
    ZPlayerPrefs::SetInt("kBestTimeEasy", BestTimeEasy);
    ZPlayerPrefs::SetInt("kBestTimeMedium", BestTimeMedium);
    ZPlayerPrefs::SetInt("kBestTimeHard", BestTimeHard);
    ZPlayerPrefs::SetInt("kBestTimeExpert", BestTimeExpert);
    ZPlayerPrefs::SetInt("kBestTimePvP", BestTimePvp);
    ZPlayerPrefs::SetInt("kPlayerRateApp", PlayerRateApp);
    ZPlayerPrefs::SetInt("kPromotionRule", static_cast<int32_t>(PromotionRule));
}

void GameInfo::setPlayAs(PlayAsType playAs) {
    // Assigned before the writes, so a refused write still leaves the choice in force for this
    // run.
    CurrentPlayAsType = playAs;
    ZPlayerPrefs::SetInt("kPlayAs", static_cast<int32_t>(playAs));
    // Auto has no fixed colour to mirror, so "playerIsWhite" keeps its earlier value.
    if (playAs == PlayAsType::WHITE || playAs == PlayAsType::BLACK)
        platform::PreferenceStore::shared().setInt("playerIsWhite", playAs == PlayAsType::WHITE ? 1 : 0);
    ZPlayerPrefs::Save();
}

bool GameInfo::newGamePlayerIsWhite() const {
    switch (CurrentPlayAsType) {
        case PlayAsType::WHITE:
            return true;
        case PlayAsType::BLACK:
            return false;
        default:
            // Each call draws anew, so a caller has to ask once per game and keep the answer.
            return platform::Random::shared().range(0, 2) == 0;
    }
}

// Points into this record, or is null for a mode without a field; the callers test for that.
int32_t* GameInfo::bestTimeField(GameModeType gameMode) {
    switch (gameMode) {
        case GameModeType::EASY:
            return &BestTimeEasy;
        case GameModeType::MEDIUM:
            return &BestTimeMedium;
        case GameModeType::HARD:
            return &BestTimeHard;
        case GameModeType::EXPERT:
            return &BestTimeExpert;
        case GameModeType::TWOPLAYER:
            return &BestTimePvp;
    }
    return nullptr;
}

int GameInfo::getBestTime(GameModeType gameMode) const {
    // The cast lets the const getter share the switch; the field is only read.
    const int32_t* field = const_cast<GameInfo*>(this)->bestTimeField(gameMode);
    return field ? *field : 0;
}

namespace {

// Truncation toward zero; a time outside the 32-bit range saturates (a plain cast would be undefined).
int32_t truncatedSeconds(float seconds) {
    // NaN fails both comparisons below and would reach the cast.
    if (std::isnan(seconds)) return 0;
    // This bound is 2^31, which a float holds exactly, unlike INT32_MAX. Below it the cast fits:
    // 75.9 becomes 75.
    if (seconds >= 2147483648.0f) return INT32_MAX;
    if (seconds <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(seconds);
}

}  // namespace

void GameInfo::setBestTime(GameModeType gameMode, float gameTime) {
    if (int32_t* field = bestTimeField(gameMode)) *field = truncatedSeconds(gameTime);
    SaveData();
}

void GameInfo::putBestTime(GameModeType gameMode, int32_t seconds) {
    if (int32_t* field = bestTimeField(gameMode)) *field = seconds;
    // Sets the entries of all stored fields, not only this time, so other unsaved changes in the
    // record go along with the caller's flush.
    stageData();
}
