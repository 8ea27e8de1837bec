#include "engine/backends/sdl/sdl_window.h"

#include <SDL.h>

#include <cstdlib>

namespace eng::sdl {

namespace {
std::string sdlError(const char* what) {
    const char* e = SDL_GetError();
    return std::string(what) + (e && *e ? std::string(" (") + e + ")" : std::string());
}

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// On a Linux desktop SDL falls back to its invisible "offscreen" driver when there is no
// display, and the game would run unseen. Offer only the drivers that can show a window:
// X11 and Wayland when their display is named, and KMS/DRM for a bare console. A driver
// named in SDL_VIDEODRIVER is always honoured.
void chooseVisibleDrivers() {
#if defined(__linux__) && !defined(__ANDROID__)
    if (envSet("SDL_VIDEODRIVER")) return;
    std::string drivers;
    if (envSet("DISPLAY")) drivers += "x11,";
    if (envSet("WAYLAND_DISPLAY")) drivers += "wayland,";
    drivers += "KMSDRM";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
#endif
}
}  // namespace

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

bool Window::open(const WindowOptions& o, std::string& error) {
    // EGL gives GLES contexts on X11 and Wayland alike; phones have nothing else.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    chooseVisibleDrivers();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error = sdlError("no display to open a window on");
        return false;
    }
    sdlStarted_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                               o.height, flags);
    if (!window_) {
        error = sdlError("cannot create the window");
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = sdlError("cannot create an OpenGL ES 3.0 context");
        return false;
    }
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        error = sdlError("cannot make the OpenGL ES 3.0 context current");
        return false;
    }
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    return true;
}

bool Window::pollEvents(const std::function<void(const SDL_Event&)>& handle) {
    bool keepOpen = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                keepOpen = false;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                suspend_ = true;
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        minimized_ = true;
                        suspend_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED:
                        minimized_ = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused_ = false;
                        suspend_ = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused_ = true;
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
        if (handle) handle(e);
    }
    return keepOpen;
}

void Window::waitEvents(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

void Window::swap() { SDL_GL_SwapWindow(window_); }

void Window::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::vec2 Window::toPixels(float pointX, float pointY) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const glm::ivec2 d = drawableSize();
    const float sx = ww > 0 ? static_cast<float>(d.x) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(d.y) / static_cast<float>(wh) : 1.0f;
    return {pointX * sx, static_cast<float>(d.y) - pointY * sy};
}

bool Window::takeSuspendRequest() {
    const bool s = suspend_;
    suspend_ = false;
    return s;
}

double Window::seconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace eng::sdl
