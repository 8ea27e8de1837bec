// Loading the GL driver's libraries on a worker thread while SDL sets up video, so
// that the first GL window finds them loaded. With Mesa on X11 the driver (one file
// under the names of all its drivers) pulls in LLVM: tens of milliseconds of the
// dynamic loader's work, which would otherwise wait for SDL.
//
// Best effort: nothing is reported, and a library that is not found is left for the
// window to load (and report) itself. The dynamic loader lets one thread load at a
// time, so the window's own thread must not load libraries meanwhile (SDL's video
// start-up after SDL_INIT_EVENTS does not).
#pragma once

#include <thread>
#include <vector>

namespace eng::sdl {

class GlDriverPreload {
public:
    // Starts loading when an X display is named (nothing elsewhere).
    GlDriverPreload();
    // Waits for the loading to end and lets go of the libraries: whoever loaded them
    // meanwhile keeps them, the rest are unloaded.
    ~GlDriverPreload();
    GlDriverPreload(const GlDriverPreload&) = delete;
    GlDriverPreload& operator=(const GlDriverPreload&) = delete;

    // Waits for the loading to end.
    void wait();

private:
    std::thread loader_;
    std::vector<void*> handles_;  // written by the loader until wait() returns
};

}  // namespace eng::sdl
