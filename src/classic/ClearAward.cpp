/*
 * Computes what a cleared stage pays and sends the matching analytics events. The constructor
 * reads the balance and clear count from the save; Result then adds the award to coin and to the
 * saved lifetime total, and RewardCoin pays that same award again, so it has to follow Result.
 * Only the lifetime total and the reset clear count are written to the save here; the new balance
 * stays in coin for the owner to use.
 */
#include "classic/ClearAward.h"

#include <array>
#include <limits>
#include <utility>

#include "foundation/ClassicConst.h"
#include "foundation/SaveConst.h"
#include "foundation/SaveData.h"
#include "progression/AnalyticsSend.h"
#include "services/AdConst.h"
#include "services/AnalyticsConst.h"

namespace ew {
namespace {

// Lower bound of each lifetime-total bracket and its event, highest first.
const std::array<std::pair<int, const std::string*>, 23> kCoinBrackets{{
    {500000, &AnalyticsConst::KEY_099}, {400000, &AnalyticsConst::KEY_098},
    {300000, &AnalyticsConst::KEY_097}, {200000, &AnalyticsConst::KEY_096},
    {100000, &AnalyticsConst::KEY_095}, {90000, &AnalyticsConst::KEY_094},
    {80000, &AnalyticsConst::KEY_093},  {70000, &AnalyticsConst::KEY_092},
    {60000, &AnalyticsConst::KEY_091},  {50000, &AnalyticsConst::KEY_090},
    {40000, &AnalyticsConst::KEY_089},  {30000, &AnalyticsConst::KEY_088},
    {20000, &AnalyticsConst::KEY_087},  {10000, &AnalyticsConst::KEY_086},
    {9000, &AnalyticsConst::KEY_085},   {8000, &AnalyticsConst::KEY_084},
    {7000, &AnalyticsConst::KEY_083},   {6000, &AnalyticsConst::KEY_082},
    {5000, &AnalyticsConst::KEY_081},   {4000, &AnalyticsConst::KEY_080},
    {3000, &AnalyticsConst::KEY_079},   {2000, &AnalyticsConst::KEY_078},
    {1000, &AnalyticsConst::KEY_077},
}};

// Index 0 is stage 1, so a stage's event is at its number minus 1.
const std::array<const std::string*, 9> kFirstStageEvents{
    &AnalyticsConst::KEY_057, &AnalyticsConst::KEY_058, &AnalyticsConst::KEY_059,
    &AnalyticsConst::KEY_060, &AnalyticsConst::KEY_061, &AnalyticsConst::KEY_062,
    &AnalyticsConst::KEY_063, &AnalyticsConst::KEY_064, &AnalyticsConst::KEY_065,
};
// Index 0 is stage 11, so a stage's event is at its number minus 11.
const std::array<const std::string*, 9> kSecondStageEvents{
    &AnalyticsConst::KEY_066, &AnalyticsConst::KEY_067, &AnalyticsConst::KEY_068,
    &AnalyticsConst::KEY_069, &AnalyticsConst::KEY_070, &AnalyticsConst::KEY_071,
    &AnalyticsConst::KEY_072, &AnalyticsConst::KEY_073, &AnalyticsConst::KEY_074,
};

// Sums that would pass the int range stop at its end instead of wrapping.
int SaturatingAdd(int a, int b) {
    // The sum is made in the wider type because an int overflow would be undefined before it could
    // be tested. 2147483000 + 1000 comes out as 2147483647.
    const long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

std::string PlusText(int coins) {
    return "+" + std::to_string(coins);
}

}  // namespace

ClearAward::ClearAward(World& world) : world_(world) {
    SaveData& save = SaveData::Of(world_);
    coin = save.GetInt(SaveConst::KEY_COIN, 0);
    clearCount = save.GetInt(SaveConst::KEY_CLEAR_COUNT, 0);
    // A clear that pays nothing (the tutorial's) counts the balance from itself to itself.
    nowNumber = updateNumber = coin;
}

std::string ClearAward::Result(int stageNo, int isSelectStageNo) {
    // Taken before the award is added, so nowNumber and updateNumber are the two ends of the
    // count: a balance of 100 and an award of 30 give 100 and 130.
    nowNumber = coin;
    // A stage without a rate leaves levelRate as it was, which is 0 on a new object and then makes
    // the award 0.
    if (const auto rate = ClassicConst::LevelRate(stageNo)) levelRate = *rate;
    int award = 0;
    // With five stages reached firstClearLine is 6: picking stage 5 pays the plain bonus, picking
    // stage 6 counts as a first clear. At its default of 0 no positive stage number lies below it.
    if (isSelectStageNo != 0 && stageNo < firstClearLine) {
        award = levelRate * ClassicConst::CLEAR_BONUS;
        SendAnalyticsEvent(world_, AnalyticsConst::KEY_031);
    } else {
        award = levelRate * ClassicConst::CLEAR_BONUS * ClassicConst::FIRST_BONUS;
        AnalyticsEventExecute(stageNo);
    }
    resultCoin = static_cast<float>(award);
    coin = SaturatingAdd(coin, award);
    AddToTotal(award);
    updateNumber = coin;
    return PlusText(award);
}

// Result has already paid once, so one more award is added while the text shows both. From 100
// with an award of 30, coin goes 130 to 160 and the text is "+60"; nowNumber stays at 100.
std::string ClearAward::RewardCoin() {
    const int award = static_cast<int>(resultCoin);
    coin = SaturatingAdd(coin, award);
    AddToTotal(award);
    updateNumber = coin;
    SendAnalyticsEvent(world_, AnalyticsConst::KEY_030);
    return PlusText(award * 2);
}

// The total is read from the save on each call, and the event goes out for the bracket of the new
// total, whether or not the bracket has changed.
void ClearAward::AddToTotal(int coins) {
    SaveData& save = SaveData::Of(world_);
    const int total = SaturatingAdd(save.GetInt(SaveConst::KEY_TOTAL_COIN, 0), coins);
    save.SetInt(SaveConst::KEY_TOTAL_COIN, total);
    AnalyticsCoinEventExecute(total);
}

bool ClearAward::NeedsAds() {
    const int reach = SaveData::Of(world_).GetInt(SaveConst::KEY_REACH_STAGE, 0);
    // The stage must be strictly past its line, while the count only has to reach its own. When
    // either test fails the count is kept.
    if (reach <= AdConst::stageAdLine || clearCount < AdConst::clearAdLine) return false;
    clearCount = 0;
    SaveData::Of(world_).SetInt(SaveConst::KEY_CLEAR_COUNT, 0);
    return true;
}

void ClearAward::AnalyticsEventExecute(int no) {
    if (no >= 1 && no <= 9) SendAnalyticsEvent(world_, *kFirstStageEvents[static_cast<std::size_t>(no - 1)]);
    if (no >= 11 && no <= 19)
        SendAnalyticsEvent(world_, *kSecondStageEvents[static_cast<std::size_t>(no - 11)]);
}

void ClearAward::AnalyticsCoinEventExecute(int no) {
    // The brackets run from high to low, so the first bound reached is the right one: 4500 passes
    // over 5000 and stops at 4000.
    for (const auto& [from, token] : kCoinBrackets) {
        if (no >= from) {
            SendAnalyticsEvent(world_, *token);
            return;
        }
    }
}

}  // namespace ew
