#pragma once
// One body slot of a customisable character: the renderer that wears the slot's piece and which
// piece it wears now. Not the runner skin record of SkinsManager.
#include <string>

#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"

namespace Tarvex {

class Skin {
public:
    std::string name;
    /// Draws the slot; the worn piece's mesh goes into the MeshFilter on the same object.
    Engine::Ref<Engine::MeshRenderer> skinnedMeshRenderer;
    /// Index into the slot's pieces; the editor's value is the starting point of the stepping.
    int currentIndex = 0;
};

}  // namespace Tarvex
