#pragma once
// The lives of one scene and their refill over wall-clock time: "Classic" and "VSLobby" each keep
// a count and a time stamp in the save store; any other scene holds 0 lives and never refills.
// The lives panel shows `life` and `progress`; everything it does to the count goes through here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ew {

class World;

class LifeClock {
public:
    // Reads the scene's count (writing it back, so a first run stores the maximum) and time stamp.
    LifeClock(World& world, std::string_view sceneName);

    // The saved count of the scene, the maximum when absent, kept within 0 to the maximum; 0 in
    // other scenes.
    int NowLife() const;
    // Takes one life, never going below 0; leaving the maximum starts the refill clock now.
    void LifeReduce();
    // Fills to the maximum; the time stamp stays as it was.
    void MaxLifeSet();
    // Adds one life; a refill that stays below the maximum restarts the clock now.
    void LifeRespawn();
    // The per-frame refill: every whole interval since the time stamp gives one life, up to the
    // maximum, all in this call.
    void Update();

    // The scene's refill interval in minutes (0 in other scenes) and its saved time stamp text.
    int LoadRespawnTime() const;
    std::string LoadLastRespawnTime() const;
    int maxLife() const { return maxLife_; }

    // A moment as the store keeps it: the decimal text of the UTC ticks with bit 62 set.
    static std::string TicksToStamp(std::int64_t ticks);
    // The UTC ticks of a stored stamp; nothing for empty, malformed or out-of-range text, or a
    // value marked as local time.
    static std::optional<std::int64_t> StampToTicks(std::string_view stamp);

    int life = 0;
    int respawnTimeMinutes = 0;
    // UTC ticks from which the next life is counted; 0 (long past) when no stamp was stored.
    std::int64_t lifeLastTime = 0;
    // Towards the next life, 0 to 1.
    float progress = 0;

private:
    std::int64_t Now() const;
    void SaveStampNow();

    World& world_;
    int maxLife_ = 0;
    std::string countKey_;
    std::string timeKey_;
    // The classic count is written again by a refill at the maximum; the versus one is not.
    bool rewriteAtMax_ = false;
};

}  // namespace ew
