#pragma once
// The coins and events of a cleared classic stage: the level rate, the first-clear bonus, the
// lifetime total with its analytics brackets, the coin-doubling reward and whether an interstitial
// is due. The classic controller holds one and shows what it computes.
#include <string>

namespace ew {

class World;

class ClearAward {
public:
    // coin and clearCount start from KEY_COIN and KEY_CLEAR_COUNT, nowNumber and updateNumber at coin.
    explicit ClearAward(World& world);

    // Awards the stage whose one-based number is stageNo: a stage picked in the stage list
    // (isSelectStageNo not 0) below firstClearLine pays levelRate x CLEAR_BONUS and sends KEY_031,
    // any other clear also x FIRST_BONUS with its stage event. Adds to coin and KEY_TOTAL_COIN
    // (in memory) and returns the result text, "+" and the coins.
    std::string Result(int stageNo, int isSelectStageNo);
    // A finished coin-doubling video: pays resultCoin once more, sends KEY_030 and returns the text
    // of the doubled result.
    std::string RewardCoin();
    // True, resetting clearCount and KEY_CLEAR_COUNT (in memory), when the reached stage is beyond
    // stageAdLine and clearCount has reached clearAdLine.
    bool NeedsAds();

    // The stage event of a first clear: stages 1-9 and 11-19 have one.
    void AnalyticsEventExecute(int no);
    // The event of the bracket the lifetime coin total lies in; none below 1000.
    void AnalyticsCoinEventExecute(int no);

    int coin = 0;
    int levelRate = 0;
    int nowNumber = 0;
    int updateNumber = 0;
    int clearCount = 0;
    // Set when the scene was opened from the stage list: the reached-stage count then, plus 1.
    int firstClearLine = 0;
    float resultCoin = 0;

private:
    void AddToTotal(int coins);

    World& world_;
};

}  // namespace ew
