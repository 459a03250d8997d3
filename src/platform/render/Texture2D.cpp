/*
 * Holds a picture and counts its replacements, so an earlier upload can be recognised as stale.
 */
#include "platform/render/Texture2D.h"

namespace Engine {

Texture2D::Texture2D(std::string name, Image pixels) : Asset(std::move(name)), _pixels(std::move(pixels)) {}

void Texture2D::SetPixels(Image pixels) {
    _pixels = std::move(pixels);
    ++_version;
}

}  // namespace Engine
