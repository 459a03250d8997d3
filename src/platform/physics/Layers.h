#pragma once
// The 32 physics layers of the project: names, the collision matrix (which layer pairs collide
// and overlap) and the layers that ray casts skip by default. Objects carry their layer index
// (GameObject::Layer). Built-in names: 0 "Default", 1 "Ground", 2 "Ignore Raycast" (skipped by
// default ray casts), 3 "Ragdoll"; content names further layers with SetLayerName. Every pair of
// layers collides by default, except "Ragdoll" with itself (limbs touch one another's bodies only
// through their joints). Runtime::Reset restores these defaults.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kGround = 1;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kRagdoll = 3;
    static constexpr std::uint32_t kAllLayers = 0xffffffffu;

    /// The layer index with this name, or -1.
    static int NameToLayer(std::string_view name);
    /// The layer's name; empty for an unnamed layer or an index out of range.
    static std::string LayerToName(int layer);
    /// Throws ArgumentError for an index outside 0..31.
    static void SetLayerName(int layer, std::string name);
    /// Bit mask of the named layers; names that no layer has are skipped.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    /// The bit of one layer; 0 for an index out of range.
    static constexpr std::uint32_t MaskOf(int layer) { return layer >= 0 && layer < kCount ? 1u << layer : 0u; }

    /// Whether colliders on the two layers collide and overlap (symmetric; see the defaults above).
    static bool Collide(int a, int b);
    /// Throws ArgumentError for an index outside 0..31.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b) { return !Collide(a, b); }
    /// The layers that colliders on `layer` collide with (0 for an index out of range).
    static std::uint32_t CollisionMask(int layer);

    /// Whether ray casts with the default mask skip the layer.
    static bool IgnoresRaycast(int layer);
    static void SetIgnoresRaycast(int layer, bool ignore);
    /// Every layer except those marked to ignore ray casts. Read by every ray cast that takes the
    /// default mask, so it is a plain read.
    static std::uint32_t DefaultRaycastLayers() { return ~ignoreRaycast; }

    /// Bumped by every change of the collision matrix, so worlds know to re-filter their pairs. Read
    /// by every sync, so it is a plain read.
    static std::uint64_t MatrixVersion() { return matrixVersion; }
    static void Reset();

private:
    static constexpr std::uint32_t kIgnoredByDefault = 1u << kIgnoreRaycast;
    static inline std::uint32_t ignoreRaycast = kIgnoredByDefault;
    static inline std::uint64_t matrixVersion = 0;
};

}  // namespace Engine
