#pragma once
// Conversions between the volume settings (a level ratio 0 to 1), linear amplitudes and decibels.
// Every halving of the level ratio lowers the sound by 10 dB; a ratio of 0 is the mixer's silence.

namespace ew {

class SoundUtil {
public:
    // Mixer attenuation in dB: -80 for a ratio of 0 or less, 0 for 1 or more, else -10 * log2(1 / ratio).
    static float CalcGetVolumeForMixer(float volLvRatio);
    // The same curve as a linear amplitude: 0, 1, else 10 ^ (-0.5 * log2(1 / ratio)).
    static float CalcGetVolume(float volLvRatio);
    // 20 * log10(min(vol, 1)) for a positive amplitude; the lowest finite float for 0 or less.
    static float CalcGetVolumeToDb(float vol);
    // 10 ^ (min(dbVol, 0) / 20).
    static float CalcGetDbToVolume(float dbVol);
};

}  // namespace ew
