#pragma once
// Registers the game's audio components for scene data and resets their class-wide fields.
namespace ew {

class ComponentRegistry;

// "AudioManager" and "ScreenMusic".
void RegisterGameAudioComponents(ComponentRegistry& registry);
// Forgets the audio manager instance, as at the launch of the program.
void ResetGameAudioClassWideFields();

}  // namespace ew
