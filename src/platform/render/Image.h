#pragma once
// An RGBA8 picture in memory, rows from the top down (the order PNG files and people use).
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Color.h"

namespace Engine {

class Image {
public:
    Image() = default;
    Image(int width, int height, Color32 fill = Color32{0, 0, 0, 0});

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Empty() const { return _width == 0 || _height == 0; }

    /// Pixel at column x, row y counted from the top. Throws ArgumentError outside the image.
    Color32 At(int x, int y) const;
    void Set(int x, int y, Color32 c);
    const std::vector<Color32>& Pixels() const { return _pixels; }
    std::vector<Color32>& Pixels() { return _pixels; }

    /// Writes the image as PNG; false (with one error line in the engine log) when it cannot.
    bool WritePng(const std::string& path) const;

private:
    std::size_t Index(int x, int y) const;

    int _width = 0;
    int _height = 0;
    std::vector<Color32> _pixels;
};

}  // namespace Engine
