#pragma once
// The player's settings and the best time per game mode, filled from and written to the preference
// store. Fields carry the property names; assigning only assigns, nothing is saved until SaveData.
#include <cstdint>
#include <memory>

#include "settings/GameEnums.h"
#include "settings/StageInfo.h"

class GameInfo {
  public:
    static constexpr int32_t kNoBestTime = 2147483647;

    GameModeType CurrentMode = GameModeType::EASY;
    PlayAsType CurrentPlayAsType = PlayAsType::WHITE;
    ::FirstMove FirstMove = ::FirstMove::WHITE;
    ::PromotionRule PromotionRule = ::PromotionRule::QUEEN;
    int32_t SkinBoard = 0;
    int32_t SkinBlack = 0;
    int32_t SkinWhite = 0;
    int32_t ShowLastMove = 0;
    int32_t ShowAvailableMoves = 0;
    // Between two players: the board turns to the side to move after every move.
    int32_t FlipBoard = 0;
    std::shared_ptr<StageInfo> CurrentState;
    int32_t BestTimeEasy = 0;
    int32_t BestTimeMedium = 0;
    int32_t BestTimeHard = 0;
    int32_t BestTimeExpert = 0;
    int32_t BestTimePvp = 0;
    int32_t PlayerRateApp = 0;

    // Fills every stored field from the store; absent or unparsable entries give the defaults.
    void LoadData();
    // Writes the stored fields, then flushes. A refused write raises platform::PreferenceStoreError:
    // the keys after it are not written and the flush does not happen.
    void SaveData();

    // The colour choice for new games ("Play as"). Stores it under "kPlayAs" and mirrors a fixed colour
    // into "playerIsWhite" (what older builds read), then flushes. A refused write raises as SaveData.
    void setPlayAs(PlayAsType playAs);
    // The player's colour for a new game: the chosen one, or a fresh random colour for Auto (and for a
    // stored value this build does not know). A resumed game keeps its own colour instead.
    bool newGamePlayerIsWhite() const;

    int getBestTime(GameModeType gameMode) const;
    // Stores the time truncated toward zero (no comparison with the stored one), then SaveData.
    void setBestTime(GameModeType gameMode, float gameTime);
    // Sets the best time (seconds as stored) and the store's entries without flushing: the caller's
    // next flush keeps it together with whatever else it writes. A refused entry raises as SaveData.
    void putBestTime(GameModeType gameMode, int32_t seconds);

  private:
    void stageData();
    int32_t* bestTimeField(GameModeType gameMode);
};
