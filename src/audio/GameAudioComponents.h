#pragma once
// Registers the game's audio components for scene data.
namespace ew {

class ComponentRegistry;

// "AudioManager" and "ScreenMusic".
void RegisterGameAudioComponents(ComponentRegistry& registry);

}  // namespace ew
