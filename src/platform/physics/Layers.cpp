#include "platform/physics/Layers.h"

#include <array>

#include "platform/core/Errors.h"
#include "platform/core/Runtime.h"

namespace Engine {
namespace {
struct State {
    std::array<std::string, Layers::kCount> names{};
    std::array<std::uint32_t, Layers::kCount> collides{};  // row a: bit b set when a and b collide

    State() {
        names[Layers::kDefault] = "Default";
        names[Layers::kGround] = "Ground";
        names[Layers::kIgnoreRaycast] = "Ignore Raycast";
        names[Layers::kRagdoll] = "Ragdoll";
        collides.fill(Layers::kAllLayers);
        // A ragdoll's limbs overlap where they are joined and lie folded over one another: left to
        // collide, they push against their joints for as long as the ragdoll lies there, and it
        // never comes to rest (nor ever sleeps).
        collides[Layers::kRagdoll] &= ~Layers::MaskOf(Layers::kRagdoll);
    }
};

State& S() {
    static State s = [] {
        Runtime::OnReset().Add([] { Layers::Reset(); });
        return State{};
    }();
    return s;
}

bool Valid(int layer) { return layer >= 0 && layer < Layers::kCount; }

void Require(int layer) {
    if (!Valid(layer)) throw ArgumentError("layer " + std::to_string(layer) + " is outside 0..31");
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (S().names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    return Valid(layer) ? S().names[static_cast<std::size_t>(layer)] : std::string();
}

void Layers::SetLayerName(int layer, std::string name) {
    Require(layer);
    S().names[static_cast<std::size_t>(layer)] = std::move(name);
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (auto name : names) mask |= MaskOf(NameToLayer(name));
    return mask;
}

bool Layers::Collide(int a, int b) {
    return Valid(a) && Valid(b) && (S().collides[static_cast<std::size_t>(a)] & MaskOf(b)) != 0;
}

std::uint32_t Layers::CollisionMask(int layer) {
    return Valid(layer) ? S().collides[static_cast<std::size_t>(layer)] : 0u;
}

void Layers::IgnoreLayerCollision(int a, int b, bool ignore) {
    Require(a);
    Require(b);
    auto& s = S();
    auto set = [&](int row, int column) {
        auto& bits = s.collides[static_cast<std::size_t>(row)];
        bits = ignore ? bits & ~MaskOf(column) : bits | MaskOf(column);
    };
    set(a, b);
    set(b, a);
    ++matrixVersion;
}

bool Layers::IgnoresRaycast(int layer) { return (ignoreRaycast & MaskOf(layer)) != 0; }

void Layers::SetIgnoresRaycast(int layer, bool ignore) {
    Require(layer);
    S();  // so that a reset restores the default
    ignoreRaycast = ignore ? ignoreRaycast | MaskOf(layer) : ignoreRaycast & ~MaskOf(layer);
}

void Layers::Reset() {
    S() = State{};
    ignoreRaycast = kIgnoredByDefault;
    ++matrixVersion;
}

}  // namespace Engine
