/*
 * Builds Bullet shapes from collider descriptions, with the object's scale baked into the
 * dimensions or vertices. Build handles the round and box shapes itself and leaves meshes to
 * MeshShape, which makes either a convex hull or a triangle mesh. A triangle mesh points into
 * buffers held by the same ShapeData, so the two must live and die together. The edge data made
 * with it is what the installed contact callback relies on.
 */
#include "platform/physics/ShapeFactory.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>

#include "platform/render/Mesh.h"

namespace Engine::PhysicsDetail {
namespace {
constexpr float kMinExtent = 1e-4f;
constexpr float kHullMargin = 0.01f;

// While Bullet collides with a concave mesh, the wrapper's shape is a single triangle and the
// object's shape is still the whole mesh, so both are checked.
bool IsMeshTriangle(const btCollisionObjectWrapper* w) {
    return w->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE &&
           w->getCollisionObject()->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

// Contacts with a triangle that lie on an edge shared with a coplanar neighbour get the face
// normal, so a body moving along a flat mesh floor is not tripped by the seams.
bool SmoothEdges(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int partA, int indexA,
                 const btCollisionObjectWrapper* b, int partB, int indexB) {
    // The triangle's wrapper goes first with its own part and index, hence the swapped arguments
    // in the two calls.
    if (IsMeshTriangle(b)) btAdjustInternalEdgeContacts(cp, b, a, partB, indexB);
    else if (IsMeshTriangle(a)) btAdjustInternalEdgeContacts(cp, a, b, partA, indexA);
    return true;
}

ShapeData MeshShape(const Mesh* mesh, Vector3 scale, bool convex) {
    ShapeData data;
    // A missing or empty mesh still yields a shape, one that collides with nothing, so callers get
    // no null.
    if (!mesh || mesh->Vertices().empty() || mesh->Indices().empty()) {
        data.shape = std::make_unique<btEmptyShape>();
        return data;
    }
    data.vertices.reserve(mesh->Vertices().size() * 3);
    for (Vector3 v : mesh->Vertices()) {
        v *= scale;
        data.vertices.insert(data.vertices.end(), {v.x, v.y, v.z});
    }
    if (convex) {
        auto hull = std::make_unique<btConvexHullShape>(data.vertices.data(), static_cast<int>(mesh->Vertices().size()),
                                                        static_cast<int>(3 * sizeof(btScalar)));
        hull->setMargin(kHullMargin);
        hull->optimizeConvexHull();
        data.shape = std::move(hull);
        // The hull has copied the points, so the buffer is no longer needed.
        data.vertices.clear();
        return data;
    }
    data.indices.assign(mesh->Indices().begin(), mesh->Indices().end());
    btIndexedMesh part;
    // Integer division drops an incomplete last triangle: 8 indices give 2.
    part.m_numTriangles = static_cast<int>(data.indices.size() / 3);
    // Bullet keeps these raw pointers and copies nothing. Moving ShapeData keeps the vectors' heap
    // buffers in place, but resizing them later would leave the shape dangling.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data.indices.data());
    part.m_triangleIndexStride = static_cast<int>(3 * sizeof(int));
    part.m_numVertices = static_cast<int>(mesh->Vertices().size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(data.vertices.data());
    part.m_vertexStride = static_cast<int>(3 * sizeof(btScalar));
    data.triangles = std::make_unique<btTriangleIndexVertexArray>();
    data.triangles->addIndexedMesh(part, PHY_INTEGER);
    auto shape = std::make_unique<btBvhTriangleMeshShape>(data.triangles.get(), true);
    // The shape keeps a plain pointer to this map without owning it, so it is stored beside the
    // shape.
    data.edges = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(shape.get(), data.edges.get());
    data.shape = std::move(shape);
    data.concave = true;
    return data;
}
}  // namespace

ShapeData ShapeFactory::Build(const ColliderShape& shape, Vector3 scale, bool convexOnly) {
    scale = glm::abs(scale);
    ShapeData data;
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            // Bullet takes half extents. A flat size (2, 0, 1) at scale 1 is raised to (2, 0.0001,
            // 1) and passed as (1, 0.00005, 0.5).
            Vector3 size = glm::max(glm::abs(shape.size) * scale, Vector3(kMinExtent));
            data.shape = std::make_unique<btBoxShape>(ToBullet(size * 0.5f));
            break;
        }
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 3, 2)
            // gives 1.5.
            float r = std::max(std::abs(shape.radius) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
            data.shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(shape.direction, 0, 2);
            float across = axis == 0   ? std::max(scale.y, scale.z)
                           : axis == 1 ? std::max(scale.x, scale.z)
                                       : std::max(scale.x, scale.y);
            float r = std::max(std::abs(shape.radius) * across, kMinExtent);
            // Bullet's length runs between the cap centres, so both radii come off the height:
            // height 2 and radius 0.5 give 1. Height 0.8 would give -0.2 and is clamped to 0,
            // leaving a sphere.
            float length = std::max(std::abs(shape.height) * scale[axis] - 2 * r, 0.f);
            if (axis == 0) data.shape = std::make_unique<btCapsuleShapeX>(r, length);
            else if (axis == 1) data.shape = std::make_unique<btCapsuleShape>(r, length);
            else data.shape = std::make_unique<btCapsuleShapeZ>(r, length);
            break;
        }
        case ColliderShape::Kind::Mesh: data = MeshShape(shape.mesh.get(), scale, shape.convex || convexOnly); break;
    }
    return data;
}

// The callback is one global pointer, shared by all worlds. Bullet calls it only when one of the
// touching objects has the CF_CUSTOM_MATERIAL_CALLBACK flag.
void ShapeFactory::InstallEdgeSmoothing() { gContactAddedCallback = &SmoothEdges; }

}  // namespace Engine::PhysicsDetail
