// The game's window: an SDL2 window with an OpenGL ES 3.0 context (Mesa on the
// desktop, the platform's GLES on phones), resizable and high-DPI aware. F11 toggles
// fullscreen (handled in pollEvents).
//
// Sizes: window sizes are in screen points as the desktop has them; the drawable is
// in pixels (larger on high-DPI screens). The game always reads the drawable size.
#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>

union SDL_Event;
struct SDL_Window;

namespace eng::sdl {

// How the GLES context was made: through GLX (X11 only) or EGL.
enum class ContextApi { Glx, Egl };
const char* contextApiName(ContextApi api);  // "GLX", "EGL"

struct WindowOptions {
    std::string title = "tidebite";
    int width = 1280, height = 720;  // points
    bool vsync = true;
    bool hidden = false;  // until show(); for a window made before its game is ready
    // The size is shrunk, its shape kept, until the window and its title bar and borders
    // fit in the display's usable area (a default size, not one the user asked for).
    bool fitDisplay = false;
    // Benchmarks: swap() first waits for the frame's drawing to finish, then times
    // the hand-over to the display alone (lastPresentMs()).
    bool timePresenting = false;
};

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Sets what SDL and X read from the environment as they start. Call before any
    // other thread runs (it changes the environment).
    static void prepareProcess();
    // What to do when the connection to the display breaks under a running window (the
    // X server gone): `handler` gets a line naming what broke and must end the process
    // (on X11 Xlib ends it itself, with status 1, if the handler returns). Set it before
    // open().
    static void setDisplayLostHandler(void (*handler)(const std::string& what));

    // Starts SDL's events. Call it before starting any thread of the game's own: SDL
    // connects to the session's D-Bus here, and with no session bus D-Bus forks a
    // helper, whose child would deadlock on any lock another thread held at the fork
    // (a sanitizer's allocator, say). False with `error` set when SDL cannot start.
    // Calling it again after it succeeded does nothing.
    bool startEvents(std::string& error);
    // Opens the window and makes its GLES 3.0 context current: on X11 through GLX,
    // else (or when GLX fails) through EGL. Starts events first if startEvents() was
    // not called. False with `error` naming what failed last (no display, no GLES 3
    // context). Game controllers are not looked for yet.
    bool open(const WindowOptions& options, std::string& error);
    void show();
    // Starts SDL's game controllers (looking for them takes a while): the controllers
    // plugged in come as SDL_CONTROLLERDEVICEADDED events, like any plugged in later.
    void startControllers();

    // Every pending event goes to `handle`, after the window's own handling (F11,
    // size, minimise, focus). Returns false once the user asked to close the window.
    bool pollEvents(const std::function<void(const SDL_Event&)>& handle);
    // Sleeps until an event arrives or `milliseconds` pass (used while minimised).
    void waitEvents(int milliseconds);

    void swap();
    double lastPresentMs() const { return presentMs_; }  // 0 unless timePresenting
    void toggleFullscreen();

    glm::ivec2 drawableSize() const;  // pixels
    // Window point -> drawable pixel, from the bottom-left corner.
    glm::vec2 toPixels(float pointX, float pointY) const;
    bool minimized() const { return minimized_; }
    bool focused() const { return focused_; }
    // Set true once for each loss of focus, minimise or background event; read and
    // cleared by the caller.
    bool takeSuspendRequest();
    // True once after the window's contents may have been lost or resized (shown,
    // uncovered, restored, resized): the next frame must be drawn even if it looks
    // like the last one. Read and cleared by the caller.
    bool takeExposed();
    double seconds() const;  // monotonic real time
    // The refresh rate of the display the window is on, in Hz; 0 when it does not say.
    double refreshHz() const;
    ContextApi contextApi() const { return api_; }  // valid once open() succeeded

private:
    bool openWith(const WindowOptions& options, std::string& error);
    // Shrinks the window into the usable area of its display (fitDisplay), centred there.
    void fitDisplay();
    void closeWindow();
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool minimized_ = false, focused_ = true, suspend_ = false, fullscreen_ = false;
    bool sdlStarted_ = false;
    bool exposed_ = true;
    ContextApi api_ = ContextApi::Egl;
    void (*finish_)() = nullptr;  // glFinish, when presenting is timed
    double presentMs_ = 0.0;
    bool fitDisplay_ = false;
    int wantedWidth_ = 0, wantedHeight_ = 0;
};

}  // namespace eng::sdl
