// Writes pictures as PNG files (stb_image_write).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// `rgba`: width x height pixels, 4 bytes each, top row first. False with `error`
// naming the file when it cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

}  // namespace eng
