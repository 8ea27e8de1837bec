#include "engine/backends/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/backends/sdl/gl_driver_preload.h"
#include "engine/device/window_fit.h"

namespace eng::sdl {

namespace {

// A desktop's title bar, as tall as common ones, until the real one is known.
constexpr int kGuessedTitleBar = 40;
std::string sdlError(const char* what) {
    const char* e = SDL_GetError();
    return std::string(what) + (e && *e ? std::string(" (") + e + ")" : std::string());
}

#if defined(__linux__) && !defined(__ANDROID__)
bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}
#endif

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

// On X11, Mesa's GLX makes GLES contexts too (GLX_EXT_create_context_es2_profile), and
// its software rasteriser then presents each frame through MIT-SHM shared memory. Its
// EGL (22.x) writes the whole frame down the X socket instead: at 1280 x 720 that is
// about 8 ms a frame against 2 ms. So on X11 GLX comes first and EGL is the fall-back;
// elsewhere (Wayland, KMS/DRM, phones) EGL is the only way. SDL itself also picks EGL
// when GLX cannot make a GLES 3.0 context. SDL_VIDEO_X11_FORCE_EGL=1 in the
// environment still forces EGL.
std::vector<ContextApi> contextApisToTry() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string(driver) == "x11") return {ContextApi::Glx, ContextApi::Egl};
    return {ContextApi::Egl};
}

void chooseContextApi(ContextApi api) {
    const char* egl = api == ContextApi::Egl ? "1" : "0";
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, egl);
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, egl);
}

#if defined(SDL_VIDEO_DRIVER_X11)
// While the context is being made, X errors are noted instead of ending the process.
// When Mesa cannot load its driver, GLX falls back to the X server's own (indirect)
// GLX, which answers SDL's first context with an X error, and Xlib's default handler
// exits at once. With the trap that attempt fails and the next one is tried, so the
// game still ends with its one-line message. Xlib is SDL's, looked up only when SDL
// has loaded it.
class XErrorTrap {
public:
    XErrorTrap() {
        x11_ = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (!x11_) return;
        set_ = reinterpret_cast<SetHandler>(dlsym(x11_, "XSetErrorHandler"));
        sync_ = reinterpret_cast<Sync>(dlsym(x11_, "XSync"));
        if (set_) previous_ = set_(&note);
    }
    ~XErrorTrap() {
        if (set_) set_(previous_);
        if (x11_) dlclose(x11_);
    }
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    void clear() const { caught() = false; }
    // Whether an X error came since clear(); the requests of `window` (may be null)
    // are answered first, so that no error is still on its way.
    bool caughtError(SDL_Window* window) const {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (window && sync_ && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
            sync_(info.info.x11.display, False);
        return caught();
    }

private:
    using Handler = int (*)(Display*, XErrorEvent*);
    using SetHandler = Handler (*)(Handler);
    using Sync = int (*)(Display*, Bool);
    static bool& caught() {
        static bool c = false;
        return c;
    }
    static int note(Display*, XErrorEvent*) {
        caught() = true;
        return 0;
    }
    void* x11_ = nullptr;
    SetHandler set_ = nullptr;
    Sync sync_ = nullptr;
    Handler previous_ = nullptr;
};
#else
struct XErrorTrap {
    void clear() const {}
    bool caughtError(SDL_Window*) const { return false; }
};
#endif

void (*gDisplayLost)(const std::string& what) = nullptr;

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib calls this once the connection to the X server has broken, from the thread
// that found it; by default it prints its own message and exits with status 1.
int displayConnectionBroke(Display*) {
    const char* name = std::getenv("DISPLAY");
    if (gDisplayLost)
        gDisplayLost(std::string("the connection to the X server ") + (name ? name : "") + " broke");
    return 0;
}

// Put in place of the handler SDL sets as its video starts; looked up in the Xlib SDL
// has loaded.
void catchDisplayLoss() {
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return;
    using IOHandler = int (*)(Display*);
    using SetIOHandler = IOHandler (*)(IOHandler);
    if (const auto set = reinterpret_cast<SetIOHandler>(dlsym(x11, "XSetIOErrorHandler")))
        set(&displayConnectionBroke);
    // SDL keeps Xlib loaded for the life of the process; this only drops our reference.
    dlclose(x11);
}
#else
void catchDisplayLoss() {}
#endif

// What SDL really used: the environment can force EGL, and SDL picks it by itself when
// GLX has no GLES 3.0.
ContextApi currentContextApi() {
#if defined(SDL_VIDEO_DRIVER_X11)
    void* egl = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!egl) return ContextApi::Glx;
    using Current = void* (*)();
    const auto current = reinterpret_cast<Current>(dlsym(egl, "eglGetCurrentContext"));
    const bool onEgl = current && current() != nullptr;
    dlclose(egl);
    return onEgl ? ContextApi::Egl : ContextApi::Glx;
#else
    return ContextApi::Egl;
#endif
}

void askForGles3() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}
}  // namespace

const char* contextApiName(ContextApi api) { return api == ContextApi::Glx ? "GLX" : "EGL"; }

Window::~Window() {
    closeWindow();
    if (sdlStarted_) SDL_Quit();
}

void Window::closeWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    // The last GL window takes SDL's GL library with it, so the next API starts afresh.
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
}

bool Window::startEvents(std::string& error) {
    if (sdlStarted_) return true;
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    chooseVisibleDrivers();
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        error = sdlError("no display to open a window on");
        return false;
    }
    sdlStarted_ = true;
    return true;
}

bool Window::open(const WindowOptions& o, std::string& error) {
    // Events first: what SDL loads for them (D-Bus) is loaded then, and the GL driver
    // loads on a worker while the rest of video starts, which loads nothing.
    if (!startEvents(error)) return false;
    std::optional<GlDriverPreload> preload;
    preload.emplace();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = sdlError("no display to open a window on");
        return false;
    }
    preload->wait();
    if (gDisplayLost) catchDisplayLoss();
    const XErrorTrap trap;
    for (const ContextApi api : contextApisToTry()) {
        chooseContextApi(api);
        trap.clear();
        const bool made = openWith(o, error);
        // SDL holds the libraries it uses now; a later attempt starts afresh.
        preload.reset();
        if (made && !trap.caughtError(window_)) {
            api_ = currentContextApi();
            return true;
        }
        if (made || trap.caughtError(window_))
            error = std::string("the X server refused the ") + contextApiName(api) + " context";
        closeWindow();
    }
    return false;
}

bool Window::openWith(const WindowOptions& o, std::string& error) {
    askForGles3();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                               o.height, flags);
    if (!window_) {
        error = sdlError("cannot create the window");
        return false;
    }
    fitDisplay_ = o.fitDisplay;
    wantedWidth_ = o.width;
    wantedHeight_ = o.height;
    fitDisplay();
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
    finish_ = o.timePresenting ? reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish")) : nullptr;
    return true;
}

void Window::prepareProcess() {
#if defined(SDL_VIDEO_DRIVER_X11)
    // The game takes no text, so X's table of composed characters (over half a
    // megabyte, read whenever SDL opens X's input method) is not read, unless the
    // user names one.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
#endif
}

void Window::setDisplayLostHandler(void (*handler)(const std::string& what)) { gDisplayLost = handler; }

void Window::show() {
    SDL_ShowWindow(window_);
    // The desktop tells the real title bar and borders once the window is on screen.
    fitDisplay();
}

void Window::fitDisplay() {
    if (!fitDisplay_ || fullscreen_) return;
    const int display = SDL_GetWindowDisplayIndex(window_);
    SDL_Rect usable{};
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
    WindowFrame frame;
    if (SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
        frame = WindowFrame{kGuessedTitleBar, 0, 0, 0};  // not known before it is shown
    const glm::ivec2 size = fitWindow({wantedWidth_, wantedHeight_}, {usable.w, usable.h}, frame);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (size.x == w && size.y == h) return;
    SDL_SetWindowSize(window_, size.x, size.y);
    const int roomX = usable.w - frame.left - frame.right, roomY = usable.h - frame.top - frame.bottom;
    SDL_SetWindowPosition(window_, usable.x + frame.left + std::max(0, roomX - size.x) / 2,
                          usable.y + frame.top + std::max(0, roomY - size.y) / 2);
}

void Window::startControllers() {
    // Without controllers the game is played with the mouse and keyboard.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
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
                        exposed_ = true;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        exposed_ = true;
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

void Window::swap() {
    if (!finish_) {
        SDL_GL_SwapWindow(window_);
        return;
    }
    finish_();
    const double start = seconds();
    SDL_GL_SwapWindow(window_);
    presentMs_ = (seconds() - start) * 1000.0;
}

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

bool Window::takeExposed() {
    const bool e = exposed_;
    exposed_ = false;
    return e;
}

double Window::refreshHz() const {
    SDL_DisplayMode mode;
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0) return 0.0;
    return mode.refresh_rate > 0 ? static_cast<double>(mode.refresh_rate) : 0.0;
}

double Window::seconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace eng::sdl
