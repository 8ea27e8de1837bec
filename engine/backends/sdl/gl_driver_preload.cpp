#include "engine/backends/sdl/gl_driver_preload.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace eng::sdl {

// The preload is for a Linux desktop's Mesa only (the web build, a phone: nothing).
#if defined(__linux__) && !defined(__ANDROID__)
namespace {

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Where Mesa looks for its DRI drivers: LIBGL_DRIVERS_PATH (its first folder) when set,
// else the usual system folders. swrast_dri.so is in every Mesa build, and in Mesa's
// one-file builds it is the very file of the hardware drivers too.
std::vector<std::string> driverFiles() {
    const char* kFile = "/swrast_dri.so";
    if (const char* path = std::getenv("LIBGL_DRIVERS_PATH"); path && *path) {
        const std::string folders(path);
        return {folders.substr(0, folders.find(':')) + kFile};
    }
    std::vector<std::string> out;
#ifdef TIDEBITE_LIBRARY_ARCHITECTURE
    out.push_back(std::string("/usr/lib/") + TIDEBITE_LIBRARY_ARCHITECTURE + "/dri" + kFile);
#endif
    out.push_back(std::string("/usr/lib64/dri") + kFile);
    out.push_back(std::string("/usr/lib/dri") + kFile);
    return out;
}

}  // namespace
#endif

GlDriverPreload::GlDriverPreload() {
#if defined(__linux__) && !defined(__ANDROID__)
    if (!envSet("DISPLAY")) return;
    loader_ = std::thread([this] {
        // The GL dispatch library and Mesa's GLX, then the driver (the large one).
        for (const char* lib : {"libGL.so.1", "libGLX_mesa.so.0"})
            if (void* h = dlopen(lib, RTLD_NOW | RTLD_LOCAL)) handles_.push_back(h);
        for (const std::string& file : driverFiles())
            if (void* h = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) {
                handles_.push_back(h);
                break;
            }
    });
#endif
}

GlDriverPreload::~GlDriverPreload() {
    wait();
    for (auto it = handles_.rbegin(); it != handles_.rend(); ++it) dlclose(*it);
}

void GlDriverPreload::wait() {
    if (loader_.joinable()) loader_.join();
}

}  // namespace eng::sdl
