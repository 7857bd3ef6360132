#pragma once
// The windowed frame loop: SDL events to Input (and the window's size to Input and the Renderer),
// frames of real elapsed time paced to Time::targetFrameRate, the picture shown each frame.
// F11 toggles fullscreen, F12 writes a screenshot, closing the window or a quit request ends the
// loop; while the application says it stands still (its window away), no frame runs.
#include <SDL_events.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

namespace ew {

class World;
class Window;
class Renderer;
class Input;

struct WindowedLoopOptions {
    // PNG files written right after the frames with these numbers (1 = the first frame of the
    // loop); with any, the loop ends after the last of them.
    std::vector<std::pair<std::uint64_t, std::filesystem::path>> screenshots;
    // Where F12 writes "screenshot-<frame>.png".
    std::filesystem::path screenshotFolder = ".";
    // Sees every SDL event after the loop (text entry for the UI, say).
    std::function<void(const SDL_Event&)> onEvent;
    // Told when the window gains (true) or loses (false) the keyboard focus.
    std::function<void(bool focused)> onFocusChanged;
    // While true, frames are not run (the last picture stays); the clock skips the time away.
    std::function<bool()> standingStill;
    // Checked after each frame: true ends the loop.
    std::function<bool()> quitRequested;
};

// Hands the window's size to the Renderer (units and pixels) and to Input, which canvases lay out by.
void MatchWindowSize(Window& window, Renderer& renderer, Input& input);

// Returns 0, or 1 when a screenshot asked for could not be written (the message goes to stderr).
int RunWindowedLoop(World& world, Window& window, Renderer& renderer, Input& input,
                    const WindowedLoopOptions& options);

}  // namespace ew
