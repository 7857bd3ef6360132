#pragma once
// Default volume settings, on the scale of the options screen's sliders: the values read when the
// save store holds none, and the audio manager's own defaults.

namespace ew {

class AudioConst {
public:
    static constexpr float BgmDefaultVolume = 10;
    static constexpr float SeDefaultVolume = 10;
    static constexpr float VoiceDefaultVolume = 10;
};

}  // namespace ew
