/*
 * Decides whether a login bonus is due, grants it, and works out how the calendar page shows it.
 * LoginCheck loads the dates and the bonus day from the save store into the public fields, and
 * LoginBonusGet relies on those fields, so it runs the check itself first. A grant then moves the
 * stored day on and records the date, which makes a second check on that date fail. The static
 * functions depend only on their arguments and can be used without a world.
 */
#include "progression/LoginBonusRules.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

#include "foundation/ClassicConst.h"
#include "foundation/SaveConst.h"
#include "foundation/SaveData.h"
#include "platform/core/World.h"
#include "platform/device/DeviceService.h"
#include "progression/AnalyticsSend.h"
#include "services/AnalyticsConst.h"

namespace ew {
namespace {

constexpr int kCalendarDays = static_cast<int>(ClassicConst::LOGIN_BONUS.size());
constexpr int kPanelNum = ClassicConst::LOGIN_BONUS_PANEL_NUM;

// Indexed by bonus day minus one; the size of this array also sets how many days send an event.
const std::array<const std::string*, 6> kFirstDayEvents{
    &AnalyticsConst::KEY_038, &AnalyticsConst::KEY_039, &AnalyticsConst::KEY_040,
    &AnalyticsConst::KEY_041, &AnalyticsConst::KEY_042, &AnalyticsConst::KEY_043,
};

using Image = LoginBonusRules::BonusImage;

// The first entry whose bound the amount does not pass gives the picture; past all of them COIN_1.
template <std::size_t N>
Image Pick(const std::array<std::pair<int, Image>, N>& bounds, int num) {
    // The bounds must ascend, since the first match wins. For coins, 250 passes 100 but not 300,
    // so it gives COIN_3.
    for (const auto& [bound, image] : bounds)
        if (num <= bound) return image;
    return Image::COIN_1;
}

int SaturatingAdd(int a, int b) {
    // Added in the wider type, because an int sum could overflow before the clamp sees it.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

LoginBonusRules::LoginBonusRules(World& world) : world_(world) {}

bool LoginBonusRules::LoginCheck() {
    SaveData& save = SaveData::Of(world_);
    todayDate = world_.GetSystem<DeviceService>()->device().LocalDate();
    lastDate = save.GetInt(SaveConst::KEY_LAST_GET_DATE, 0);
    loginDay = save.GetInt(SaveConst::KEY_TOTAL_LOGIN_DAY, 1);
    // This return and the next leave judge_type at its earlier value, so read it only when neither
    // applies.
    if (save.GetInt(SaveConst::KEY_TUTORIAL_CLASSIC_CLEAR_DAY, 0) == todayDate) return false;
    // The calendar has no row past its last day, so nothing is offered after it was claimed.
    if (!BonusOfDay(loginDay)) return false;
    // Dates are compared as plain numbers. A store with no claim yet holds 0, which is earlier
    // than a real date, so the first bonus is due.
    if (lastDate < todayDate) {
        judge_type = LOGIN_TYPE::TODAY_LOGIN;
        return true;
    }
    // A last claim later than today means the device date went back; nothing is due until the date
    // passes that claim.
    judge_type = lastDate == todayDate ? LOGIN_TYPE::ALREADY_LOGIN : LOGIN_TYPE::ERROR_LOGIN;
    return false;
}

int LoginBonusRules::PageStart() {
    SaveData& save = SaveData::Of(world_);
    const int day = save.GetInt(SaveConst::KEY_TOTAL_LOGIN_DAY, 1);
    int start = save.GetInt(SaveConst::KEY_START_DAY, 1);
    // With 15 cells a page, day 16 leaves remainder 1 and stores 16 as the start; days 17 to 30
    // then read that 16 back.
    if (day % kPanelNum == 1) {
        start = day;
        save.SetInt(SaveConst::KEY_START_DAY, start);
        save.Save();
    }
    return start;
}

std::optional<LoginBonusRules::Bonus> LoginBonusRules::LoginBonusGet(
    const std::function<void()>& unlockCharacter) {
    if (!LoginCheck()) return std::nullopt;
    // The dereference relies on LoginCheck, which returns true only when loginDay has a calendar
    // row.
    const Bonus bonus = *BonusOfDay(loginDay);
    SaveData& save = SaveData::Of(world_);
    switch (bonus.type) {
        case BonusType::COIN:
            save.SetInt(SaveConst::KEY_COIN,
                        SaturatingAdd(save.GetInt(SaveConst::KEY_COIN, 0), bonus.amount));
            save.Save();
            break;
        case BonusType::RED_PORTION:
        case BonusType::BLUE_PORTION: {
            const std::string& key = bonus.type == BonusType::RED_PORTION ? SaveConst::KEY_RED_PORTION
                                                                          : SaveConst::KEY_BLUE_PORTION;
            // The cap applies to the total, not the grant: 97 held plus 5 gives 99.
            save.SetInt(key, std::min(SaturatingAdd(save.GetInt(key, 0), bonus.amount), MAX_POTIONS));
            save.Save();
            break;
        }
        case BonusType::CHARA:
            // Must run before the day advances below, as the callback may read the stored day.
            // Without a callback the day is still counted as claimed.
            if (unlockCharacter) unlockCharacter();
            break;
    }
    if (loginDay >= 1 && loginDay <= static_cast<int>(kFirstDayEvents.size()))
        SendAnalyticsEvent(world_, *kFirstDayEvents[static_cast<std::size_t>(loginDay - 1)]);
    // Both values come from the check at the top, so a date change during the grant cannot mix two
    // days. Writing only one of them would either repeat the bonus or stall the calendar.
    save.SetInt(SaveConst::KEY_TOTAL_LOGIN_DAY, loginDay + 1);
    save.SetInt(SaveConst::KEY_LAST_GET_DATE, todayDate);
    save.Save();
    return bonus;
}

std::optional<LoginBonusRules::Bonus> LoginBonusRules::BonusOfDay(int day) {
    if (day < 1 || day > kCalendarDays) return std::nullopt;
    // Days count from 1 and rows from 0. A row holds the type number, then the amount, so its
    // first value must be one of the BonusType numbers.
    const auto& row = ClassicConst::LOGIN_BONUS[static_cast<std::size_t>(day - 1)];
    return Bonus{static_cast<BonusType>(row[0]), row[1]};
}

LoginBonusRules::Position LoginBonusRules::HighlightPosition(int day) {
    const int r = day % kPanelNum;
    // The last cell of a page leaves remainder 0; the fifth-column formula below would put it at y
    // 130, above the grid.
    if (r == 0) return {1010, -755};
    // Columns are 220 apart and rows 295. Day 7 is column 2 of the second row: x = 2 * 220 - 90 =
    // 350, y = -295 - 165 = -460.
    if (r % 5 != 0) return {(r % 5) * 220 - 90, -295 * (r / 5) - 165};
    // In the fifth column r / 5 already counts the next row, so the offset is one row higher, 295
    // - 165 = 130. Day 10 gives -590 + 130 = -460, level with day 7.
    return {1010, -295 * (r / 5) + 130};
}

int LoginBonusRules::BonusImagesGet(BonusType type, int num) {
    static const std::array<std::pair<int, Image>, 6> coins{{{100, Image::COIN_1},
                                                             {300, Image::COIN_3},
                                                             {500, Image::COIN_5},
                                                             {2000, Image::COIN_BAG},
                                                             {5000, Image::COIN_BOX_SILVER},
                                                             {10000, Image::COIN_BOX_GOLD}}};
    static const std::array<std::pair<int, Image>, 4> red{{{1, Image::RED_PORTION_1},
                                                           {3, Image::RED_PORTION_3},
                                                           {5, Image::RED_PORTION_5},
                                                           {10, Image::RED_PORTION_10}}};
    static const std::array<std::pair<int, Image>, 4> blue{{{1, Image::BLUE_PORTION_1},
                                                            {3, Image::BLUE_PORTION_3},
                                                            {5, Image::BLUE_PORTION_5},
                                                            {10, Image::BLUE_PORTION_10}}};
    // For characters num is the unlocking login day, not a quantity, so these bounds should follow
    // the login-day points in CharacterConst.
    static const std::array<std::pair<int, Image>, 8> chara{{{7, Image::CHARA_LOGIN_7},
                                                             {14, Image::CHARA_LOGIN_14},
                                                             {24, Image::CHARA_LOGIN_24},
                                                             {30, Image::CHARA_LOGIN_30},
                                                             {37, Image::CHARA_LOGIN_37},
                                                             {44, Image::CHARA_LOGIN_44},
                                                             {54, Image::CHARA_LOGIN_54},
                                                             {60, Image::CHARA_LOGIN_60}}};
    Image image = Image::COIN_1;
    switch (type) {
        case BonusType::COIN:
            image = Pick(coins, num);
            break;
        case BonusType::RED_PORTION:
            image = Pick(red, num);
            break;
        case BonusType::BLUE_PORTION:
            image = Pick(blue, num);
            break;
        case BonusType::CHARA:
            image = Pick(chara, num);
            break;
    }
    return static_cast<int>(image);
}

std::string LoginBonusRules::DayTitle(int day) {
    return "Day" + std::to_string(day);
}

std::string LoginBonusRules::DayIndexText(int day) {
    return "DAY" + std::to_string(day);
}

std::string LoginBonusRules::BonusContents(const Bonus& bonus) {
    // A character's amount is a login day, which would read as a quantity under the picture.
    return bonus.type == BonusType::CHARA ? "SKIN" : std::to_string(bonus.amount);
}

}  // namespace ew
