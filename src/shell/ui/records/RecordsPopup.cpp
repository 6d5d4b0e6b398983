/*
 * Fills a pair of text lines per game mode from GameRecords and lets the player clear the records
 * after a yes/no question. Init wires the two buttons and calls Refresh, which loads each record
 * afresh; a confirmed reset calls Refresh again. The callbacks hold a Ref to the popup, and
 * _asking keeps a second question from opening while one is up.
 */
#include "shell/ui/records/RecordsPopup.h"

#include <cstdio>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "settings/GameModeNames.h"
#include "shell/ui/dialogs/Dialog.h"
#include "shell/ui/overlays/ToastManager.h"
#include "shell/ui/widgets/BasicButton.h"

namespace {

// Hours appear from 3600 seconds on: 3725 gives "1:02:05", while 125 gives "02:05".
std::string minutesSeconds(int seconds) {
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
        std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

}  // namespace

RecordsPopup* RecordsPopup::ShowRecords(engine::GameObject* parent, std::function<void()> onClose) {
    return instantiate<RecordsPopup>(kPrefabPath, parent, std::move(onClose));
}

std::string RecordsPopup::countsLine(const LevelRecord& r) {
    return "Games " + std::to_string(r.games) + "   Won " + std::to_string(r.wins) + "   Drawn " +
           std::to_string(r.draws) + "   Lost " + std::to_string(r.losses);
}

// With a streak of 2, a best streak of 5 and a best time of 125 seconds the line reads "Streak 2
// (best 5)   Best time 02:05".
std::string RecordsPopup::detailLine(const LevelRecord& r, bool withStreak) {
    const std::string best =
        "Best time " + (r.hasBestTime() ? minutesSeconds(r.bestTime) : std::string("--:--"));
    if (!withStreak) return best;
    return "Streak " + std::to_string(r.streak) + " (best " + std::to_string(r.bestStreak) + ")   " + best;
}

void RecordsPopup::Init() {
    engine::Ref<RecordsPopup> self(this);
    if (CloseButton)
        CloseButton->OnClick = [self] {
            if (self) self->Close();
        };
    if (ResetButton)
        ResetButton->OnClick = [self] {
            if (self) self->AskReset();
        };
    Refresh();
}

void RecordsPopup::Refresh() {
    for (int i = 0; i < kModes; ++i) {
        // Row i shows the mode at place i of the menu order, whatever the mode's own number is.
        const auto mode = kGameModeMenuOrder[i];
        const LevelRecord record = GameRecords::load(mode);
        if (CountsTxt[i]) CountsTxt[i]->text = countsLine(record);
        // Between two players every decisive game is a "win": a run of them says nothing.
        if (DetailTxt[i]) DetailTxt[i]->text = detailLine(record, mode != GameModeType::TWOPLAYER);
    }
}

void RecordsPopup::AskReset() {
    if (_asking || isClosing()) return;
    _asking = true;
    engine::Ref<RecordsPopup> self(this);
    Dialog::ShowDialogYesNo(
        "Reset records", "Clear the records of every level?",
        [self] {
            RecordsPopup* p = self.get();
            // The popup may be gone when the answer comes; the records then stay as they are,
            // because this test stands before the reset.
            if (!p) return;
            p->_asking = false;
            const std::string refused = GameRecords::reset();
            // An empty string means the reset succeeded. Refresh runs in both cases, so the page
            // shows what the store holds.
            if (!refused.empty())
                ToastManager::Instance().ShowToast("Your records cannot be reset: " + refused);
            p->Refresh();
        },
        [self] {
            if (RecordsPopup* p = self.get()) p->_asking = false;
        },
        "Yes", "No");
}
