#pragma once
// The daily login bonus over the 180-day calendar: whether today's bonus is due, the 15-day page
// on show with the highlight over today's cell, the picture of a bonus, and the grant with its
// caps. The calendar counts claimed days: one bonus day per calendar day on which it is claimed.
#include <functional>
#include <optional>
#include <string>

namespace ew {

class World;

class LoginBonusRules {
public:
    enum class LOGIN_TYPE { FIRST_USER_LOGIN = 0, TODAY_LOGIN = 1, ALREADY_LOGIN = 2, ERROR_LOGIN = 3 };
    enum class BonusType { COIN = 0, RED_PORTION = 1, BLUE_PORTION = 2, CHARA = 3 };
    enum class BonusImage {
        COIN_1 = 0,
        COIN_3,
        COIN_5,
        COIN_BAG,
        COIN_BOX_WOOD,
        COIN_BOX_SILVER,
        COIN_BOX_GOLD,
        RED_PORTION_1,
        RED_PORTION_3,
        RED_PORTION_5,
        RED_PORTION_10,
        BLUE_PORTION_1,
        BLUE_PORTION_3,
        BLUE_PORTION_5,
        BLUE_PORTION_10,
        CHARA_LOGIN_7,
        CHARA_LOGIN_14,
        CHARA_LOGIN_24,
        CHARA_LOGIN_30,
        CHARA_LOGIN_37,
        CHARA_LOGIN_44,
        CHARA_LOGIN_54,
        CHARA_LOGIN_60,
    };
    struct Bonus {
        BonusType type = BonusType::COIN;
        int amount = 0;  // for a character: the login day that unlocks it
        friend bool operator==(const Bonus&, const Bonus&) = default;
    };
    // Anchored position of the highlight over a cell of the 5 x 3 page grid.
    struct Position {
        int x = 0;
        int y = 0;
        friend bool operator==(const Position&, const Position&) = default;
    };

    static constexpr int MAX_POTIONS = 99;

    explicit LoginBonusRules(World& world);

    // True when today's bonus is due: never on the day the tutorial was cleared, nor after the
    // last calendar day was claimed; otherwise sets judge_type from the last claim's date.
    bool LoginCheck();
    // First bonus day of the page to show for today's bonus day; a day that opens a page (1, 16,
    // ..., 166) becomes the stored start and the store is written.
    int PageStart();
    // Grants today's bonus if it is due: coins, potions up to 99, or for a character calls
    // unlockCharacter while KEY_TOTAL_LOGIN_DAY still holds today's day; sends the event of bonus
    // days 1-6, advances the day by one, stores today's date and writes the store. Nothing when
    // no bonus is due (already claimed today, the tutorial day, the clock went back, calendar over).
    std::optional<Bonus> LoginBonusGet(const std::function<void()>& unlockCharacter);

    // The calendar row of a bonus day, 1 to 180; nothing outside.
    static std::optional<Bonus> BonusOfDay(int day);
    static Position HighlightPosition(int day);
    // The BonusImage index of a bonus.
    static int BonusImagesGet(BonusType type, int num);
    // The page title for today's bonus day ("Day16") and a cell's day text ("DAY7").
    static std::string DayTitle(int day);
    static std::string DayIndexText(int day);
    // What a cell shows under its picture: the amount, or "SKIN" for a character.
    static std::string BonusContents(const Bonus& bonus);

    int todayDate = 0;
    int lastDate = 0;
    LOGIN_TYPE judge_type = LOGIN_TYPE::FIRST_USER_LOGIN;
    int loginDay = 1;

private:
    World& world_;
};

}  // namespace ew
