/*
 * Runs a world's frames in a window until something ends the loop. Each pass drains SDL's events,
 * then either idles or measures the elapsed time, runs one frame, writes the screenshots due,
 * swaps buffers and sleeps off the rest of the frame's time. MatchWindowSize passes sizes on
 * before the first frame and again after changes. Screenshots from the options and from F12 share
 * one helper, but a failure changes the returned status only for the former.
 */
#include "platform/render/WindowedLoop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/SdlEventTranslation.h"
#include "platform/render/PngFile.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace ew {

namespace {

bool Screenshot(World& world, Renderer& renderer, const std::filesystem::path& path) {
    std::string error;
    const auto image = renderer.Capture(world, &error);
    // The order matters: without an image the second test is skipped, so the empty optional is not
    // read.
    if (!image || !WritePng(*image, path, &error)) {
        std::fprintf(stderr, "emberwalk: screenshot %s: %s\n", path.string().c_str(), error.c_str());
        return false;
    }
    std::printf("emberwalk: wrote %s\n", path.string().c_str());
    return true;
}

}  // namespace

void MatchWindowSize(Window& window, Renderer& renderer, Input& input) {
    const Vec2 size = window.Size();
    renderer.SetScreenSize(size, window.DrawableSize());
    input.SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
}

int RunWindowedLoop(World& world, Window& window, Renderer& renderer, Input& input,
                    const WindowedLoopOptions& options) {
    // A copy, since the options are const and the loop needs the shots by rising frame number. The
    // stable sort keeps the given order among shots of one frame.
    auto shots = options.screenshots;
    std::stable_sort(shots.begin(), shots.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t nextShot = 0;
    int status = 0;
    MatchWindowSize(window, renderer, input);

    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    std::uint64_t frame = 0;
    bool running = true;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // SDL sends its quit event when the last window closes, so the closing of this window
            // is checked for as well.
            if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
                                       e.window.windowID == window.id())) {
                running = false;
            } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                MatchWindowSize(window, renderer, input);
            } else if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                                     e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)) {
                if (options.onFocusChanged)
                    options.onFocusChanged(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            } else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
                // Key repeats are excluded, or holding F11 would flip the mode back and forth. The
                // new size is passed on at once, without waiting for SDL's size event.
                window.ToggleFullscreen();
                MatchWindowSize(window, renderer, input);
            } else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F12) {
                // The number is that of the last finished frame, so F12 before the first one
                // writes screenshot-0.png.
                Screenshot(world, renderer,
                           options.screenshotFolder / ("screenshot-" + std::to_string(frame) + ".png"));
            } else if (auto event = TranslateSdlEvent(e, window.Size())) {
                input.Queue(*event);
            }
            if (options.onEvent) options.onEvent(e);
        }
        if (!running) break;

        const Uint64 now = SDL_GetPerformanceCounter();
        if (options.standingStill && options.standingStill()) {
            // Without this the first frame after the pause would get the whole pause as its
            // elapsed time. The short sleep spares the processor while events are still polled.
            last = now;
            SDL_Delay(20);
            continue;
        }
        const float elapsed =
            static_cast<float>(static_cast<double>(now - last) / static_cast<double>(frequency));
        last = now;
        world.Frame(elapsed);
        ++frame;
        // The counter has already gone up, so the first frame is 1. The loop serves several shots
        // for one frame, and a shot numbered 0 is written after frame 1.
        while (nextShot < shots.size() && shots[nextShot].first <= frame) {
            if (!Screenshot(world, renderer, shots[nextShot].second)) status = 1;
            ++nextShot;
        }
        window.SwapBuffers();
        if (!shots.empty() && nextShot == shots.size()) break;
        if (options.quitRequested && options.quitRequested()) break;

        const int fps = world.time().targetFrameRate();
        // A rate of 0 or less means no pacing. At 50 fps the budget is 20 ms; if 12.5 ms have gone
        // since the frame's start, the 7.5 left are cut to a sleep of 7.
        if (fps > 0) {
            const double budget = 1.0 / fps;
            const double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    return status;
}

}  // namespace ew
