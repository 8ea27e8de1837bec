// The floor of the window benchmark: a program that opens an SDL2 window with an
// OpenGL ES 3.0 context the way the game does, then only clears and swaps, as fast as
// it can (no vsync). scripts/bench-window.sh runs it on the same display as the game
// and prints every figure of the game beside this one.
//
//   tidebite_bare_window [FRAMES] [WIDTHxHEIGHT]
//
// Prints one line: frames, frame median and p99 (ms, from the end of one swap to the
// end of the next), the first frame after launch (ms), peak RSS (MiB) and whether the
// context came through GLX or EGL.
#include <SDL.h>

#include <GLES3/gl3.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds since the system started this process (field 22 of /proc/self/stat).
double millisecondsSinceLaunch() {
    std::ifstream stat("/proc/self/stat");
    std::string text, field;
    timespec now{};
    if (!std::getline(stat, text) || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1.0;
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22)
            return (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 -
                    std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK))) *
                   1000.0;
    return -1.0;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const auto rank = static_cast<size_t>(std::max(1.0, p * static_cast<double>(v.size()) + 0.999999));
    return v[std::min(rank, v.size()) - 1];
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
    int width = 1280, height = 720;
    if (argc > 2 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: %s [FRAMES] [WIDTHxHEIGHT]\n", argv[0]);
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
        return 3;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("tidebite floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
        return 3;
    }
    SDL_GL_SetSwapInterval(0);
    const char* api = SDL_GetHintBoolean("SDL_VIDEO_X11_FORCE_EGL", SDL_FALSE) ? "EGL" : "GLX";
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(frames));
    double firstFrame = -1.0;
    auto last = Clock::now();
    for (int i = 0; i < frames; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        glClearColor(0.05f, 0.2f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        const auto now = Clock::now();
        if (i == 0) firstFrame = millisecondsSinceLaunch();
        ms.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::printf(
        "bare %dx%d: %d frames, median %.2f ms, p99 %.2f ms, first frame %.0f ms after launch, peak RSS "
        "%.1f MiB, GLES context through %s\n",
        width, height, frames, percentile(ms, 0.5), percentile(ms, 0.99), firstFrame,
        static_cast<double>(u.ru_maxrss) / 1024.0, api);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
