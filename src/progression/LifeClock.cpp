/*
 * Counts a scene's lives and refills them from the time passed since a saved stamp. The
 * constructor picks the limits and the two store keys; in other scenes the keys stay empty, and
 * the methods that change lives use that as their signal to do nothing. Update measures the time
 * and hands each due life to LifeRespawn, while LifeReduce starts the clock on leaving the
 * maximum. The public life and the stored count are kept equal by writing the store after each
 * change.
 */
#include "progression/LifeClock.h"

#include <algorithm>
#include <charconv>

#include "foundation/ClassicConst.h"
#include "foundation/SaveConst.h"
#include "foundation/SaveData.h"
#include "foundation/SceneNames.h"
#include "foundation/VsConst.h"
#include "platform/core/World.h"
#include "platform/device/Calendar.h"
#include "platform/device/DeviceService.h"

namespace ew {
namespace {

constexpr std::int64_t kUtcMarker = std::int64_t{1} << 62;
constexpr std::int64_t kTicksPerMinute = kTicksPerSecond * 60;

}  // namespace

LifeClock::LifeClock(World& world, std::string_view sceneName) : world_(world) {
    if (sceneName == SceneName::Classic) {
        maxLife_ = ClassicConst::MAX_LIFE;
        respawnTimeMinutes = ClassicConst::RESPAWN_TIME;
        countKey_ = SaveConst::KEY_LIFE;
        timeKey_ = SaveConst::KEY_TIME;
        rewriteAtMax_ = true;
    } else if (sceneName == SceneName::VSLobby) {
        maxLife_ = VsConst::VS_MAX_LIFE;
        respawnTimeMinutes = VsConst::VS_RESPAWN_TIME;
        countKey_ = SaveConst::KEY_VSLIFE;
        timeKey_ = SaveConst::KEY_VSTIME;
    }
    life = NowLife();
    if (countKey_.empty()) return;
    SaveData::Of(world_).SetInt(countKey_, life);
    // A missing or unreadable stamp becomes 0, so the first Update sees a huge elapsed time and
    // fills the lives.
    lifeLastTime = StampToTicks(LoadLastRespawnTime()).value_or(0);
}

int LifeClock::NowLife() const {
    if (countKey_.empty()) return 0;
    return std::clamp(SaveData::Of(world_).GetInt(countKey_, maxLife_), 0, maxLife_);
}

int LifeClock::LoadRespawnTime() const {
    return respawnTimeMinutes;
}

std::string LifeClock::LoadLastRespawnTime() const {
    if (timeKey_.empty()) return {};
    return SaveData::Of(world_).GetString(timeKey_, "");
}

std::int64_t LifeClock::Now() const {
    return world_.GetSystem<DeviceService>()->device().UtcTicks();
}

// Sets the stamp without calling Save; the callers do that afterwards, so stamp and count go out
// together.
void LifeClock::SaveStampNow() {
    progress = 0;
    lifeLastTime = Now();
    SaveData::Of(world_).SetString(timeKey_, TicksToStamp(lifeLastTime));
}

void LifeClock::LifeReduce() {
    if (countKey_.empty() || life <= 0) return;
    // Below the maximum a refill is already running, and a new stamp would throw away the time it
    // has gathered.
    const bool wasFull = life >= maxLife_;
    life -= 1;
    if (wasFull) SaveStampNow();
    SaveData& save = SaveData::Of(world_);
    save.SetInt(countKey_, life);
    save.Save();
}

void LifeClock::MaxLifeSet() {
    if (countKey_.empty()) return;
    // The old stamp can stay: Update ignores it at the maximum, and the next LifeReduce writes a
    // new one.
    life = maxLife_;
    SaveData& save = SaveData::Of(world_);
    save.SetInt(countKey_, life);
    save.Save();
    progress = 1;
}

void LifeClock::LifeRespawn() {
    if (countKey_.empty()) return;
    if (life >= maxLife_ && !rewriteAtMax_) return;
    if (life < maxLife_) {
        life += 1;
        if (life < maxLife_) SaveStampNow();
    }
    SaveData& save = SaveData::Of(world_);
    save.SetInt(countKey_, life);
    save.Save();
}

void LifeClock::Update() {
    if (countKey_.empty() || life >= maxLife_) return;
    // Taken once, because LifeRespawn moves lifeLastTime to now and the loop must still pay out
    // the whole absence. With a 10-minute interval, 25 minutes give two lives. A clock set back
    // makes this negative, and nothing happens.
    std::int64_t elapsed = Now() - lifeLastTime;
    const std::int64_t interval = respawnTimeMinutes * kTicksPerMinute;
    if (elapsed >= kTicksPerSecond) {
        // With a 10-minute interval, 90.7 seconds count as 90, so progress is 90 / 600 = 0.15.
        const std::int64_t wholeSeconds = elapsed / kTicksPerSecond;  // the bar moves by whole seconds
        progress = static_cast<float>(static_cast<double>(wholeSeconds) /
                                      static_cast<double>(respawnTimeMinutes * 60));
    }
    while (elapsed >= interval) {
        if (life >= maxLife_) {
            progress = 1;
            return;
        }
        LifeRespawn();
        elapsed -= interval;
    }
}

std::string LifeClock::TicksToStamp(std::int64_t ticks) {
    return std::to_string(ticks | kUtcMarker);
}

std::optional<std::int64_t> LifeClock::StampToTicks(std::string_view stamp) {
    std::int64_t value = 0;
    const char* end = stamp.data() + stamp.size();
    const auto [ptr, error] = std::from_chars(stamp.data(), end, value);
    // Text too large for 64 bits sets error, and trailing characters leave ptr short of end.
    if (stamp.empty() || error != std::errc{} || ptr != end) return std::nullopt;
    // The two top bits mark the kind: 01 UTC, 00 unmarked (read as UTC); a local time (1x) is refused.
    if (value < 0) return std::nullopt;
    // Clears bit 62, undoing TicksToStamp: "4611686018427387904" is the marker alone and reads as
    // 0.
    const std::int64_t ticks = value & (kUtcMarker - 1);
    if (ticks >= kTicksEnd) return std::nullopt;
    return ticks;
}

}  // namespace ew
