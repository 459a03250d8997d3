#include "platform/physics/RayShapes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace Engine::PhysicsDetail {
namespace {
using Verdict = RayShapes::Verdict;
// Distances in double: near-parallel segments lose every float digit of their closest point.
using Point = glm::dvec3;

Point ToPoint(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

/// `start`: signed distance of the segment's start from the surface (negative inside); `closest`:
/// the least signed distance along the segment.
Verdict FromDistances(double start, double closest) {
    if (start < -RayShapes::kBand) return Verdict::Miss;  // Bullet reports nothing from inside
    if (start > RayShapes::kBand && closest < -RayShapes::kBand) return Verdict::Hit;
    return Verdict::Unsure;
}

double PointSegmentDistance(const Point& p, const Point& a, const Point& b) {
    const Point ab = b - a;
    const double length2 = glm::dot(ab, ab);
    const double t = length2 > 0 ? std::clamp(glm::dot(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    return glm::length(p - (a + ab * t));
}

/// The closest approach of two segments: at an end of one of them, or where both are crossed inside.
double SegmentSegmentDistance(const Point& p0, const Point& p1, const Point& q0, const Point& q1) {
    double best = std::min({PointSegmentDistance(p0, q0, q1), PointSegmentDistance(p1, q0, q1),
                            PointSegmentDistance(q0, p0, p1), PointSegmentDistance(q1, p0, p1)});
    const Point d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const double a = glm::dot(d1, d1), b = glm::dot(d1, d2), e = glm::dot(d2, d2);
    const double denominator = a * e - b * b;
    if (denominator > 0) {
        const double c = glm::dot(d1, r), f = glm::dot(d2, r);
        const double s = (b * f - c * e) / denominator;
        const double t = (a * f - b * c) / denominator;
        if (s > 0 && s < 1 && t > 0 && t < 1) best = std::min(best, glm::length(p0 + d1 * s - (q0 + d2 * t)));
    }
    return best;
}

Verdict Sphere(const btSphereShape& sphere, const btTransform& pose, const btVector3& from, const btVector3& to) {
    const Point centre = ToPoint(pose.getOrigin());
    const Point p0 = ToPoint(from), p1 = ToPoint(to);
    const double r = sphere.getRadius();
    return FromDistances(glm::length(p0 - centre) - r, PointSegmentDistance(centre, p0, p1) - r);
}

Verdict Capsule(const btCapsuleShape& capsule, const btTransform& pose, const btVector3& from, const btVector3& to) {
    const btVector3 half = pose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
    const Point a = ToPoint(pose.getOrigin() - half), b = ToPoint(pose.getOrigin() + half);
    const Point p0 = ToPoint(from), p1 = ToPoint(to);
    const double r = capsule.getRadius();
    return FromDistances(PointSegmentDistance(p0, a, b) - r, SegmentSegmentDistance(p0, p1, a, b) - r);
}

/// Whether the segment p0 + (p1 - p0) t, t in [0, 1], meets the box |x_i| <= half_i.
bool SegmentMeetsBox(const Point& p0, const Point& p1, const Point& half) {
    double enter = 0, leave = 1;
    for (int i = 0; i < 3; ++i) {
        const double d = p1[i] - p0[i];
        if (d == 0) {
            if (std::abs(p0[i]) > half[i]) return false;
            continue;
        }
        double t0 = (-half[i] - p0[i]) / d, t1 = (half[i] - p0[i]) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

bool Inside(const Point& p, const Point& half) {
    return std::abs(p.x) < half.x && std::abs(p.y) < half.y && std::abs(p.z) < half.z;
}

bool Outside(const Point& p, const Point& half) {
    return std::abs(p.x) > half.x || std::abs(p.y) > half.y || std::abs(p.z) > half.z;
}

Verdict Box(const btBoxShape& box, const btTransform& pose, const btVector3& from, const btVector3& to) {
    const Point half = ToPoint(box.getHalfExtentsWithMargin());
    const Point p0 = ToPoint(pose.invXform(from)), p1 = ToPoint(pose.invXform(to));
    const Point band(RayShapes::kBand);
    const Point shrunk = half - band, grown = half + band;
    // A point outside the grown box is more than kBand from the box; one inside the shrunk box is
    // more than kBand deep in it.
    if (shrunk.x <= 0 || shrunk.y <= 0 || shrunk.z <= 0) return Verdict::Unsure;
    if (Inside(p0, shrunk)) return Verdict::Miss;
    if (Outside(p0, grown) && SegmentMeetsBox(p0, p1, shrunk)) return Verdict::Hit;
    return Verdict::Unsure;
}
}  // namespace

RayShapes::Verdict RayShapes::Classify(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                                       const btVector3& to) {
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: return Sphere(static_cast<const btSphereShape&>(shape), pose, from, to);
        case CAPSULE_SHAPE_PROXYTYPE: return Capsule(static_cast<const btCapsuleShape&>(shape), pose, from, to);
        case BOX_SHAPE_PROXYTYPE: return Box(static_cast<const btBoxShape&>(shape), pose, from, to);
        default: return Verdict::Unsure;
    }
}

}  // namespace Engine::PhysicsDetail
