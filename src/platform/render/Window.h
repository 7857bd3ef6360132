#pragma once
// The SDL window with its GL context: desktop GL 3.3 core, or GLES 3.0 where that is what the
// platform offers. Portrait 540 x 960 by default, resizable, high-DPI aware (the drawable may have
// more pixels than the window has units).
#include <string>

#include "platform/core/Math.h"
#include "platform/render/GlShaders.h"
#include "platform/render/Image.h"

struct SDL_Window;

namespace ew {

struct WindowOptions {
    std::string title = "Emberwalk";
    int width = 540;
    int height = 960;
    bool hidden = false;  // for drawing offscreen
};

class Window {
public:
    // Whether SDL's video starts with a driver that shows windows (not "offscreen" or "dummy").
    static bool DisplayAvailable();

    // Throws std::runtime_error naming what SDL refused (video, window or GL context).
    explicit Window(const WindowOptions& options = {});
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    GlApi api() const { return api_; }
    SDL_Window* handle() const { return window_; }
    unsigned id() const;
    // In window units: the units of SDL's mouse coordinates and of Input's positions.
    Vec2 Size() const;
    // In pixels.
    Vec2 DrawableSize() const;

    bool fullscreen() const { return fullscreen_; }
    void ToggleFullscreen();
    void SwapBuffers();
    // The picture the desktop shows for the window (title bar, task bar); SDL keeps its own copy.
    void SetIcon(const Image& image);

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GlApi api_ = GlApi::Desktop33;
    bool fullscreen_ = false;
};

}  // namespace ew
