#pragma once
// Triangle mesh data shared by renderers and mesh colliders: positions, per-vertex normals and
// indices, three per triangle. Triangles wind counter-clockwise when seen from the side their
// normal points to (right-hand rule in the engine's math); the renderer accounts for the left-handed
// projection, which shows front faces clockwise on screen. Kept free of any graphics API.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace Engine {

class Mesh {
public:
    Mesh() = default;
    /// Throws ArgumentError for an index count that is not a multiple of 3, an index out of range,
    /// or a normal count that is neither 0 nor the vertex count;
    /// missing normals are computed as the area-weighted average of the faces around each vertex.
    Mesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices, std::vector<Vector3> normals = {});

    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<Vector3>& Normals() const { return _normals; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    std::size_t TriangleCount() const { return _indices.size() / 3; }
    /// Replaces the data (same checks as the constructor) and bumps Version().
    void SetData(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices, std::vector<Vector3> normals = {});
    /// Unique per data set (process-wide counter), so users of a shared mesh notice any change.
    std::uint64_t Version() const { return _version; }

    // Primitives centred on the origin, y up; the pyramid stands on its base at y = 0 and the plane
    // lies in the xz plane facing +y.
    static Mesh Box(Vector3 size = Vector3(1));
    static Mesh Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    /// Capsule along y; `height` includes both caps (at least 2 * radius).
    static Mesh Capsule(float radius = 0.5f, float height = 2.f, int segments = 24, int capRings = 8);
    static Mesh Cylinder(float radius = 0.5f, float height = 2.f, int segments = 24);
    /// Square pyramid: base size.x by size.z, apex size.y above the base centre.
    static Mesh Pyramid(Vector3 size = Vector3(1));
    static Mesh Plane(Vector2 size = Vector2(10));

private:
    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<std::uint32_t> _indices;
    std::uint64_t _version = 0;
};

}  // namespace Engine
