/*
 * Checks that the pixel buffer covers the requested size, then hands it to stb_image_write, whose
 * implementation is compiled into this unit.
 */
#include "engine/backends/stb/png_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace eng {

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
    // Widening to size_t before multiplying keeps the product out of int range trouble; a 2x2
    // picture needs 16 bytes, and a longer buffer passes.
    if (width < 1 || height < 1 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "no picture to write to " + path;
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write the picture " + path + " (is the folder there and writable?)";
        return false;
    }
    return true;
}

}  // namespace eng
