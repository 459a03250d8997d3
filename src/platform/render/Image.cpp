/*
 * Stores pixels in one row-major array, with bounds-checked access through Index, and hands that
 * array unchanged to stb_image_write for PNG output.
 */
#include "platform/render/Image.h"

#include <cerrno>
#include <cstring>
#include <fmt/format.h>

#include "platform/core/EngineLog.h"
#include "platform/core/Errors.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace Engine {

static_assert(sizeof(Color32) == 4, "pixels are written as packed RGBA8");

// Negative sizes become 0, so Image(-3, 5) holds no pixels and is Empty(). The pixel count reads
// _width and _height, which must stay declared before _pixels.
Image::Image(int width, int height, Color32 fill)
    : _width(width > 0 ? width : 0),
      _height(height > 0 ? height : 0),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), fill) {}

std::size_t Image::Index(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        throw ArgumentError(fmt::format("pixel ({}, {}) outside a {}x{} image", x, y, _width, _height));
    // In an image 10 wide, (3, 2) is 2 * 10 + 3 = 23.
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x);
}

Color32 Image::At(int x, int y) const { return _pixels[Index(x, y)]; }
void Image::Set(int x, int y, Color32 c) { _pixels[Index(x, y)] = c; }

bool Image::WritePng(const std::string& path) const {
    if (Empty()) {
        EngineLog::Error(fmt::format("Cannot write PNG '{}': the image is empty", path));
        return false;
    }
    // Cleared so that an error left by an earlier call is not reported as the reason.
    errno = 0;
    if (!stbi_write_png(path.c_str(), _width, _height, 4, _pixels.data(), _width * 4)) {
        const char* reason = errno ? std::strerror(errno) : "write failed";
        EngineLog::Error(fmt::format("Cannot write PNG '{}': {}", path, reason));
        return false;
    }
    return true;
}

}  // namespace Engine
