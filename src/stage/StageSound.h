#pragma once
// Plays a stage object's sound effect through the audio manager (nothing where there is none).
namespace ew {

class World;

void PlayStageSE(World& world, const char* clip, float volume);

}  // namespace ew
