/*
 * Places a chunk by offsets of half its box, multiplied per component by the direction, so an axis
 * with 0 in the direction gets no offset.
 */
#include "game/track/ChunkArea.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Tarvex {

const std::string& ChunkArea::TypeAsString() const { return GetGameObject().Name(); }

void ChunkArea::AttachTo(const ChunkArea& chunk, Engine::Vector3 direction) {
    // Boxes 10 and 6 long on z, with direction (0, 0, 1), end up 5 + 3 = 8 apart.
    const Engine::Vector3 position = chunk.GetTransform().Position() + MultiplyVectors(chunk.Size() / 2.f, direction) +
                                     MultiplyVectors(Size() / 2.f, direction);
    GetTransform().SetPosition(position);
}

void ChunkArea::AttachTo(Engine::Vector3 position, Engine::Vector3 direction) {
    GetTransform().SetPosition(position + MultiplyVectors(Size() / 2.f, direction));
}

}  // namespace Tarvex
