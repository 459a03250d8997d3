#pragma once
// A texture asset: pixels in memory, registered as a resource by name so that materials can name
// it. Changing the pixels bumps the version, and the renderer uploads the new picture.
#include <cstdint>
#include <string>

#include "platform/core/Asset.h"
#include "platform/render/Image.h"

namespace Engine {

class Texture2D final : public Asset {
public:
    enum class Filter { Linear, Nearest };
    enum class Wrap { Clamp, Repeat };

    explicit Texture2D(std::string name = {}, Image pixels = {});

    const Image& Pixels() const { return _pixels; }
    void SetPixels(Image pixels);
    std::uint64_t Version() const { return _version; }

    Filter filter = Filter::Linear;
    Wrap wrap = Wrap::Clamp;

private:
    Image _pixels;
    std::uint64_t _version = 1;
};

}  // namespace Engine
