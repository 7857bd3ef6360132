/*
 * Turns saved progress counters into unlocked characters and modes. Both checks load a whole
 * catalogue list from SaveData, set the flag on the entries that are due, put the whole list back
 * and write the store, so the unlocks last even if the caller ignores the returned copies. Entries
 * already unlocked are skipped, which keeps a repeated check from reporting them again. Only the
 * character check sends analytics, by looking up unlock type and value in the event tables below.
 */
#include "progression/Unlock.h"

#include <array>
#include <utility>

#include "foundation/SaveConst.h"
#include "foundation/SaveData.h"
#include "progression/AnalyticsSend.h"
#include "services/AnalyticsConst.h"

namespace ew {
namespace {

using EventRow = std::pair<int, const std::string*>;

const std::array<EventRow, 11> kStageEvents{{
    {10, &AnalyticsConst::KEY_002},
    {20, &AnalyticsConst::KEY_003},
    {30, &AnalyticsConst::KEY_004},
    {40, &AnalyticsConst::KEY_005},
    {50, &AnalyticsConst::KEY_006},
    {60, &AnalyticsConst::KEY_007},
    {70, &AnalyticsConst::KEY_008},
    {80, &AnalyticsConst::KEY_009},
    {90, &AnalyticsConst::KEY_010},
    {95, &AnalyticsConst::KEY_011},
    {100, &AnalyticsConst::KEY_012},
}};
const std::array<EventRow, 4> kEntryEvents{{
    {100, &AnalyticsConst::KEY_013},
    {300, &AnalyticsConst::KEY_014},
    {500, &AnalyticsConst::KEY_015},
    {1000, &AnalyticsConst::KEY_016},
}};
const std::array<EventRow, 4> kWinEvents{{
    {50, &AnalyticsConst::KEY_017},
    {100, &AnalyticsConst::KEY_018},
    {300, &AnalyticsConst::KEY_019},
    {500, &AnalyticsConst::KEY_020},
}};
const std::array<EventRow, 4> kScoreEvents{{
    {100, &AnalyticsConst::KEY_021},
    {300, &AnalyticsConst::KEY_022},
    {500, &AnalyticsConst::KEY_023},
    {1000, &AnalyticsConst::KEY_024},
}};
const std::array<EventRow, 8> kLoginEvents{{
    {7, &AnalyticsConst::KEY_044},
    {14, &AnalyticsConst::KEY_045},
    {24, &AnalyticsConst::KEY_046},
    {30, &AnalyticsConst::KEY_047},
    {37, &AnalyticsConst::KEY_048},
    {44, &AnalyticsConst::KEY_049},
    {54, &AnalyticsConst::KEY_050},
    {60, &AnalyticsConst::KEY_051},
}};

// Matches the value exactly and does not fall back to a lower row: in kStageEvents 20 finds
// KEY_003, while 21 finds nothing.
template <std::size_t N>
const std::string* Lookup(const std::array<EventRow, N>& table, int value) {
    for (const auto& [key, token] : table)
        if (key == value) return token;
    return nullptr;
}

}  // namespace

Unlock::Unlock(World& world, std::string type) : checkType(std::move(type)), world_(world) {}

const std::string* Unlock::UnlockEvent(int unlockType, int value) {
    switch (unlockType) {
        case 1:
            return Lookup(kStageEvents, value);
        case 2:
            return Lookup(kEntryEvents, value);
        case 3:
            return Lookup(kWinEvents, value);
        case 4:
            return Lookup(kScoreEvents, value);
        case 6:
            return Lookup(kLoginEvents, value);
        default:
            return nullptr;
    }
}

std::vector<CloakCharacter> Unlock::UnlockCheck() {
    SaveData& save = SaveData::Of(world_);
    auto list = save.GetList(SaveConst::KEY_CHARACTER, std::vector<CloakCharacter>{});
    const int reach = save.GetInt(SaveConst::KEY_REACH_STAGE, 0);
    const int entries = save.GetInt(SaveConst::KEY_VSENTRY, 0);
    const int wins = save.GetInt(SaveConst::KEY_VSWIN, 0);
    const int score = save.GetInt(SaveConst::KEY_SCORE, 0);
    // The default of 1 puts a player with no stored login count at day one; the other counters
    // start from 0.
    const int loginDays = save.GetInt(SaveConst::KEY_TOTAL_LOGIN_DAY, 1);
    const bool loginCheck = checkType == LOGIN_BONUS;

    std::vector<CloakCharacter> unlocked;
    for (CloakCharacter& chara : list) {
        if (chara._unlockState) continue;
        // Types 1-3 test the counter for their event, 4 and 6 the character's own point.
        int counter = 0;
        bool eventOnCounter = true;
        switch (chara._unlockType) {
            case 1:
                counter = reach;
                break;
            case 2:
                counter = entries;
                break;
            case 3:
                counter = wins;
                break;
            case 4:
                counter = score;
                eventOnCounter = false;
                break;
            case 6:
                // This continue goes on to the next character, so a PLAY check passes login
                // characters over even when their day has been reached.
                if (!loginCheck) continue;
                counter = loginDays;
                eventOnCounter = false;
                break;
            default:
                continue;  // bought in the closet, or a type this build does not know
        }
        const bool reached = counter >= chara._unlockPoint;
        // A score of 130 opens a character with point 100 and looks up 100, which sends KEY_021; a
        // reach of 20 opens a stage character with point 15 and looks up 20, which sends KEY_003.
        const int eventValue = eventOnCounter ? counter : chara._unlockPoint;
        if (!reached) continue;
        // The flag is set through the reference into list before the copy is taken, so the stored
        // entry and the returned one both read as unlocked.
        chara._unlockState = true;
        unlocked.push_back(chara);
        if (const std::string* token = UnlockEvent(chara._unlockType, eventValue))
            SendAnalyticsEvent(world_, *token);
    }
    save.SetList(SaveConst::KEY_CHARACTER, list);
    save.Save();
    return unlocked;
}

std::vector<Mode> Unlock::UnlockCheckMode() {
    SaveData& save = SaveData::Of(world_);
    auto list = save.GetList(SaveConst::KEY_MODE, std::vector<Mode>{});
    const int reach = save.GetInt(SaveConst::KEY_REACH_STAGE, 0);
    std::vector<Mode> unlocked;
    for (Mode& mode : list) {
        // A type other than 1 stays locked here. With points 0, 10 and 50 and a reach of 10, the
        // first two modes open and the third waits.
        if (mode._unlockState || mode._unlockType != 1 || mode._unlockPoint > reach) continue;
        mode._unlockState = true;
        unlocked.push_back(mode);
    }
    save.SetList(SaveConst::KEY_MODE, list);
    save.Save();
    return unlocked;
}

}  // namespace ew
