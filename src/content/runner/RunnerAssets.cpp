/*
 * Both accessors look in one shared state and fill in what is missing, handing out references that
 * dangle once the reset hook replaces that state.
 */
#include "content/runner/RunnerAssets.h"

#include <memory>
#include <utility>
#include <vector>

#include "content/runner/RunnerAnimation.h"
#include "platform/core/Runtime.h"

namespace Tarvex::Content::RunnerAssets {
namespace {

struct State {
    std::unique_ptr<Engine::AnimatorController> controller;
    // Held by pointer, so growth of the vector leaves references already handed out valid.
    std::vector<std::pair<Engine::Color, std::unique_ptr<Engine::Material>>> materials;
};

State& S() {
    static State state;
    // A static's initialiser runs once, so repeated calls don't add the reset hook again.
    static const bool installed = [] {
        Engine::Runtime::OnReset().Add([] { state = State{}; });
        return true;
    }();
    (void)installed;
    return state;
}

}  // namespace

Engine::AnimatorController& Controller() {
    auto& controller = S().controller;
    if (!controller) controller = std::make_unique<Engine::AnimatorController>("Runner", RunnerAnimation::Definition());
    return *controller;
}

Engine::Material& BodyMaterial(Engine::Color color) {
    // Keyed by the colour it was made with, which a palette may change later.
    auto& materials = S().materials;
    // An equal colour gets the existing material; only a new one falls through to be added.
    for (const auto& [made, material] : materials)
        if (made == color) return *material;
    materials.emplace_back(color, std::make_unique<Engine::Material>("RunnerBody", color));
    return *materials.back().second;
}

}  // namespace Tarvex::Content::RunnerAssets
