/*
 * Opens an SDL window with a GL context and ties both to one object's lifetime. The constructor
 * starts SDL's video, sets the framebuffer attributes, creates the window and tries two kinds of
 * context in turn. A failing step undoes the earlier ones itself before it throws, because no
 * destructor runs for an object whose constructor threw. On success the context is current on the
 * constructing thread, ready for GL calls and SwapBuffers.
 */
#include "platform/render/Window.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/render/DriverAllocations.h"
#include "platform/render/ImageAsset.h"

namespace ew {

namespace {

// SDL keeps these attributes globally and reads them when the context is created, so each try sets
// all three afresh. After a failure *context is null and SDL_GetError holds the reason.
bool TryContext(SDL_Window* window, GlApi api, void** context) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        api == GlApi::Desktop33 ? SDL_GL_CONTEXT_PROFILE_CORE : SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, api == GlApi::Desktop33 ? 3 : 0);
    *context = SDL_GL_CreateContext(window);
    return *context != nullptr;
}

}  // namespace

bool Window::DisplayAvailable() {
    const IgnoreDriverAllocations startup;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // The driver's name can be asked for only while the video subsystem runs, so the answer is
    // worked out before quitting it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool real =
        driver && std::string_view(driver) != "offscreen" && std::string_view(driver) != "dummy";
    // SDL counts the starts of a subsystem. This balances the one above and leaves a window that
    // is already open alone.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

Window::Window(const WindowOptions& options) {
    const IgnoreDriverAllocations startup;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("SDL video does not start: ") + SDL_GetError());
    // SDL uses the framebuffer attributes when it creates the window, so they have to be set
    // before that.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!window_) {
        // Copied first, since the cleanup calls may change SDL's error text.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("SDL cannot open a window: " + why);
    }
    if (TryContext(window_, GlApi::Desktop33, &context_)) {
        api_ = GlApi::Desktop33;
    } else if (TryContext(window_, GlApi::Es30, &context_)) {
        api_ = GlApi::Es30;
    } else {
        // This is the reason of the last try, the GLES one.
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("no GL 3.3 core or GLES 3.0 context: " + why);
    }
    // The swap interval applies to the current context, so this has to come first.
    SDL_GL_MakeCurrent(window_, context_);
    // The frame loop paces itself to the target frame rate.
    SDL_GL_SetSwapInterval(0);
}

// Takes things down in reverse order of creation: the context belongs to the window, and the
// window needs the video subsystem.
Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

unsigned Window::id() const {
    return SDL_GetWindowID(window_);
}

Vec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// On a high-DPI screen at scale 2, a window of 540 x 960 units can have 1080 x 1920 pixels here.
Vec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    // This mode keeps the desktop's resolution, so the window's size changes instead and anything
    // laid out by it must be told.
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

void Window::SetIcon(const Image& image) {
    if (image.width <= 0 || image.height <= 0) return;
    // Four bytes a pixel in tight rows: a 32 x 32 icon needs 4096. Widening before the product
    // avoids int overflow.
    const std::size_t size =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    // Declared outside the branch because the surface points into it until it is freed.
    std::vector<std::uint8_t> decoded;
    // Too few raw bytes for the stated size: SDL would read past their end, so the encoded form is
    // tried instead.
    if (image.rgba.size() < size) {
        if (!image.encoded) return;
        try {
            decoded = DecodeEncodedPixels(image);
        } catch (const std::runtime_error&) {
            return;  // a window without an icon is no fault worth more
        }
    }
    const std::uint8_t* pixels = decoded.empty() ? image.rgba.data() : decoded.data();
    // The surface only borrows the pixels for the call; SDL does not write through it.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels), image.width, image.height, 32,
                                           image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

}  // namespace ew
