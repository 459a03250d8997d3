#pragma once
// The pieces available for one body slot. Each piece carries a MeshFilter, a MeshRenderer with its
// materials and an Mc_Attachment naming the slot it fits.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Tarvex {

class ClothesTypes {
public:
    std::string name;
    std::vector<Engine::Ref<Engine::GameObject>> clothes;
};

}  // namespace Tarvex
