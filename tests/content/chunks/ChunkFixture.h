#pragma once
// Chunk templates from the registered content, copied into the scene and laid in a row.
#include <stdexcept>
#include <string>
#include <vector>

#include "content/ContentRegistry.h"
#include "content/chunks/ChunkDefinitions.h"
#include "content/chunks/ChunkLibrary.h"
#include "game/track/ChunkArea.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "support/TestWorld.h"

namespace Tarvex::Content::Testing {

class ChunkFixture : public Engine::Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        RegisterAll();
    }

    static ChunkArea& Copy(const std::string& name, Engine::Transform* parent = nullptr) {
        ChunkArea* area = ChunkLibrary::Load(name);
        if (!area) throw std::runtime_error("no chunk template " + name);
        Engine::GameObject* copy = parent ? Engine::GameObject::Instantiate(area->GetGameObject(), *parent)
                                          : Engine::GameObject::Instantiate(area->GetGameObject());
        return *copy->GetComponent<ChunkArea>();
    }

    /// The authored spec a chunk was built from.
    static const ChunkSpec& SpecOf(const ChunkArea& chunk) {
        for (const ChunkSpec& spec : ChunkDefinitions::All())
            if (chunk.TypeAsString() == spec.name) return spec;
        throw std::runtime_error("no spec for chunk " + chunk.TypeAsString());
    }

    /// Copies of the named chunks, each attached to the one before along +z.
    static std::vector<ChunkArea*> Row(const std::vector<std::string>& names, Engine::Transform* parent = nullptr) {
        std::vector<ChunkArea*> row;
        for (const std::string& name : names) {
            ChunkArea& chunk = Copy(name, parent);
            if (!row.empty()) chunk.AttachTo(*row.back(), {0, 0, 1});
            row.push_back(&chunk);
        }
        return row;
    }

    /// Default, every regular chunk, finish.
    static std::vector<std::string> RaceRow(const std::vector<std::string>& middle) {
        std::vector<std::string> names{ChunkLibrary::kDefault};
        names.insert(names.end(), middle.begin(), middle.end());
        names.push_back(ChunkLibrary::kFinish);
        return names;
    }
};

}  // namespace Tarvex::Content::Testing
