/*
 * Converts level ratios to decibels or amplitude, and amplitude to decibels and back, clamping
 * each input at the loud end.
 */
#include "audio/SoundUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ew {

float SoundUtil::CalcGetVolumeForMixer(float volLvRatio) {
    if (volLvRatio <= 0) return -80.0f;
    if (volLvRatio >= 1) return 0.0f;
    // The early returns keep 1 / 0 out of the logarithm. A ratio of 0.5 gives -10, 0.25 gives -20.
    return -10.0f * std::log2(1.0f / volLvRatio);
}

float SoundUtil::CalcGetVolume(float volLvRatio) {
    if (volLvRatio <= 0) return 0.0f;
    if (volLvRatio >= 1) return 1.0f;
    // A ratio of 0.5 gives 10 ^ -0.5, about 0.316, which is -10 dB.
    return std::pow(10.0f, -0.5f * std::log2(1.0f / volLvRatio));
}

// The negated test sends NaN down the silent path too.
float SoundUtil::CalcGetVolumeToDb(float vol) {
    // Zero amplitude has no finite decibel value; the lowest float stands for it.
    if (!(vol > 0)) return std::numeric_limits<float>::lowest();
    return 20.0f * std::log10(std::min(vol, 1.0f));
}

float SoundUtil::CalcGetDbToVolume(float dbVol) {
    return std::pow(10.0f, std::min(dbVol, 0.0f) / 20.0f);
}

}  // namespace ew
