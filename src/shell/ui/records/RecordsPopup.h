#pragma once
// The records page: for each level (and two players) the games, wins, draws and losses, the current and
// best run of wins and the best time, read from the preference store when it opens. Reset asks first,
// then clears every level. A popup, so the back key closes it and reaches nothing under it.
#include <array>
#include <functional>
#include <string>

#include "settings/GameRecords.h"
#include "shell/ui/dialogs/BasicPopup.h"

class BasicButton;

class RecordsPopup : public BasicPopup {
  public:
    static constexpr const char* kPrefabPath = "Prefabs/UIPrefabs/RecordsPopup";
    static constexpr int kModes = 5;  // Easy, Medium, Hard, Expert, Two Players

    // Per mode, in GameModeType order: "Games 4 · Won 2 · Drawn 1 · Lost 1" and the streak and time line.
    std::array<engine::Text*, kModes> CountsTxt{};
    std::array<engine::Text*, kModes> DetailTxt{};
    BasicButton* ResetButton = nullptr;
    BasicButton* CloseButton = nullptr;

    // Creates the popup under parent; onClose (may be empty) runs once it has closed.
    static RecordsPopup* ShowRecords(engine::GameObject* parent, std::function<void()> onClose);

    void Init() override;
    // Reads the records again and shows them.
    void Refresh();
    // The yes/no question, then every level's record is cleared.
    void AskReset();

    static std::string countsLine(const LevelRecord& record);
    static std::string detailLine(const LevelRecord& record, bool withStreak = true);

  private:
    bool _asking = false;
};
