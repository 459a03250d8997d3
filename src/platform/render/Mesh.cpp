/*
 * Checks triangle data for a mesh and generates the primitive shapes. The shape functions feed
 * points to a Builder, either as flat faces with their own corners or as a Lathe grid swept round
 * the y axis, and Done passes the result to the Mesh constructor. That constructor goes through
 * SetData, so generated and hand-made meshes meet the same checks and receive a fresh version. The
 * order of points matters throughout, since Face derives its normal from it.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/core/Errors.h"

namespace Engine {
namespace {
// Starts at 1, leaving 0 for a default-constructed Mesh. Atomic, so meshes built on different
// threads cannot draw the same number.
std::uint64_t NextVersion() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

constexpr float kTau = 2.f * std::numbers::pi_v<float>;

// Builds primitives quad by quad and triangle by triangle.
struct Builder {
    std::vector<Vector3> v, n;
    std::vector<std::uint32_t> i;

    // v and n grow together, so one index addresses both.
    std::uint32_t Add(Vector3 p, Vector3 normal) {
        v.push_back(p);
        n.push_back(normal);
        return static_cast<std::uint32_t>(v.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { i.insert(i.end(), {a, b, c}); }
    /// a, b, c, d counter-clockwise seen from the front.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    /// A flat polygon face from points given counter-clockwise seen from the front.
    void Face(std::initializer_list<Vector3> points) {
        auto it = points.begin();
        // Taken from the first three points, which must not lie on one line, or the cross product
        // is zero and has no direction.
        Vector3 normal = glm::normalize(glm::cross(it[1] - it[0], it[2] - it[0]));
        std::uint32_t first = Add(it[0], normal);
        for (std::size_t k = 1; k < points.size(); ++k) Add(it[k], normal);
        // A fan from the first point, which suits convex polygons: four points give (0, 1, 2) and
        // (0, 2, 3).
        for (std::uint32_t k = 1; k + 1 < points.size(); ++k) Triangle(first, first + k, first + k + 1);
    }
    /// Grid of (rows + 1) x (columns + 1) vertices from `at(row, column)`, rows ascending in y.
    template <class F>
    void Lathe(int rows, int columns, F&& at) {
        const auto base = static_cast<std::uint32_t>(v.size());
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= columns; ++c) {
                auto [p, normal] = at(r, c);
                Add(p, normal);
            }
        // A row is columns + 1 vertices wide; in a full turn the last column repeats the first
        // one's position. With base 0 and 24 columns, r = 1 and c = 2 give a = 27 and the quad 27,
        // 28, 53, 52.
        const auto stride = static_cast<std::uint32_t>(columns + 1);
        for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rows); ++r)
            for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(columns); ++c) {
                std::uint32_t a = base + r * stride + c;
                // Columns turn from +z toward +x, which is left to right seen from outside.
                Quad(a, a + 1, a + stride + 1, a + stride);
            }
    }
    // Moves the arrays out, so a builder serves for one mesh.
    Mesh Done() { return Mesh(std::move(v), std::move(i), std::move(n)); }
};

// Unit direction in the xz plane: angle 0 is +z and a quarter turn is +x.
Vector3 Ring(float angle) { return {std::sin(angle), 0.f, std::cos(angle)}; }

void RequireSegments(int segments, int minimum, const char* what) {
    if (segments < minimum)
        throw ArgumentError(std::string(what) + " needs at least " + std::to_string(minimum) + " segments");
}
}  // namespace

Mesh::Mesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices, std::vector<Vector3> normals) {
    SetData(std::move(vertices), std::move(indices), std::move(normals));
}

void Mesh::SetData(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices, std::vector<Vector3> normals) {
    // The checks come before any member is assigned, so a failed one leaves the mesh as it was.
    if (indices.size() % 3 != 0) throw ArgumentError("mesh index count must be a multiple of 3");
    for (std::uint32_t index : indices)
        if (index >= vertices.size()) throw ArgumentError("mesh index " + std::to_string(index) + " is out of range");
    if (!normals.empty() && normals.size() != vertices.size())
        throw ArgumentError("mesh normal count must match the vertex count");
    if (normals.empty()) {
        normals.assign(vertices.size(), Vector3(0));
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            Vector3 a = vertices[indices[t]], b = vertices[indices[t + 1]], c = vertices[indices[t + 2]];
            Vector3 weighted = glm::cross(b - a, c - a);  // length is twice the area
            for (std::size_t k = 0; k < 3; ++k) normals[indices[t + k]] += weighted;
        }
        // The sum is zero when no triangle uses the vertex or its faces cancel out; normalising
        // that would give NaN.
        for (Vector3& n : normals) n = glm::length(n) > 0.f ? glm::normalize(n) : Math::kUp;
    }
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    _normals = std::move(normals);
    _version = NextVersion();
}

Mesh Mesh::Box(Vector3 size) {
    // Faces do not share corners, which keeps the edges sharp: 24 vertices and 36 indices.
    Vector3 h = size * 0.5f;
    Builder b;
    b.Face({{-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}});      // +z
    b.Face({{h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}});  // -z
    b.Face({{h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}});      // +x
    b.Face({{-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}});  // -x
    b.Face({{-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}});      // +y
    b.Face({{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}});  // -y
    return b.Done();
}

Mesh Mesh::Sphere(float radius, int segments, int rings) {
    RequireSegments(segments, 3, "a sphere");
    RequireSegments(rings, 2, "a sphere");
    Builder b;
    b.Lathe(rings, segments, [&](int r, int c) {
        // Runs from pi at the bottom row to 0 at the top, as Lathe wants rows ascending in y. With
        // 16 rings, row 4 gives 0.75 pi and a height of -0.71 times the radius.
        float polar = std::numbers::pi_v<float> * (1.f - static_cast<float>(r) / static_cast<float>(rings));
        Vector3 dir = Ring(kTau * static_cast<float>(c) / static_cast<float>(segments)) * std::sin(polar);
        // The ring scaled by the sine, with the cosine as y, has unit length, so dir also serves
        // as the normal.
        dir.y = std::cos(polar);
        return std::pair{dir * radius, dir};
    });
    return b.Done();
}

Mesh Mesh::Capsule(float radius, float height, int segments, int capRings) {
    RequireSegments(segments, 3, "a capsule");
    RequireSegments(capRings, 1, "a capsule");
    // The default height 2 and radius 0.5 leave 0.5; a height below 2 * radius gives 0, and so the
    // shape of a sphere.
    const float half = std::max(height * 0.5f - radius, 0.f);
    const int rows = 2 * capRings + 1;  // lower cap, the straight side, upper cap
    Builder b;
    b.Lathe(rows, segments, [&](int r, int c) {
        // Rows 0..capRings: lower hemisphere; capRings+1..rows: upper hemisphere.
        const bool upper = r > capRings;
        // The equator appears twice, once per cap, with the straight side between. With 8 cap
        // rings, rows 8 and 9 both get k = 8 and polar pi / 2, and the last row, 17, gets k = 16
        // and polar 0.
        const int k = upper ? r - 1 : r;
        float polar = std::numbers::pi_v<float> * (1.f - static_cast<float>(k) / static_cast<float>(2 * capRings));
        Vector3 dir = Ring(kTau * static_cast<float>(c) / static_cast<float>(segments)) * std::sin(polar);
        dir.y = std::cos(polar);
        Vector3 p = dir * radius;
        p.y += upper ? half : -half;
        return std::pair{p, dir};
    });
    return b.Done();
}

Mesh Mesh::Cylinder(float radius, float height, int segments) {
    RequireSegments(segments, 3, "a cylinder");
    const float half = height * 0.5f;
    Builder b;
    // The side's normals point straight outward, so the caps below add vertices of their own with
    // vertical normals.
    b.Lathe(1, segments, [&](int r, int c) {
        Vector3 dir = Ring(kTau * static_cast<float>(c) / static_cast<float>(segments));
        return std::pair{dir * radius + Vector3(0, r == 0 ? -half : half, 0), dir};
    });
    for (float y : {half, -half}) {
        Vector3 normal(0, y > 0 ? 1.f : -1.f, 0);
        std::uint32_t centre = b.Add({0, y, 0}, normal);
        for (int c = 0; c < segments; ++c)
            b.Add(Ring(kTau * static_cast<float>(c) / static_cast<float>(segments)) * radius + Vector3(0, y, 0),
                  normal);
        for (int c = 0; c < segments; ++c) {
            auto a = centre + 1 + static_cast<std::uint32_t>(c);
            // The cap ring has no repeated vertex, so the last segment wraps round: with 24
            // segments, c = 23 joins back to 0.
            auto next = centre + 1 + static_cast<std::uint32_t>((c + 1) % segments);
            // The ring turns counter-clockwise seen from above, so the bottom lists it backwards.
            if (y > 0) b.Triangle(centre, a, next);
            else b.Triangle(centre, next, a);
        }
    }
    return b.Done();
}

Mesh Mesh::Pyramid(Vector3 size) {
    const float x = size.x * 0.5f, z = size.z * 0.5f;
    // The side faces each add the apex again with their own slanted normal, which makes 16
    // vertices with the base.
    const Vector3 apex(0, size.y, 0);
    const Vector3 p0(-x, 0, -z), p1(x, 0, -z), p2(x, 0, z), p3(-x, 0, z);
    Builder b;
    b.Face({p3, p2, apex});    // +z
    b.Face({p2, p1, apex});    // +x
    b.Face({p1, p0, apex});    // -z
    b.Face({p0, p3, apex});    // -x
    b.Face({p0, p1, p2, p3});  // base, facing -y
    return b.Done();
}

Mesh Mesh::Plane(Vector2 size) {
    const float x = size.x * 0.5f, z = size.y * 0.5f;
    Builder b;
    // size.y runs along z. The first edge goes toward +z and the next toward +x, which makes the
    // normal +y.
    b.Face({{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}});
    return b.Done();
}

}  // namespace Engine
