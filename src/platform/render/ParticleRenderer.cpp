/*
 * Turns the particles of all given systems into one list of world-space triangles, rebuilt on the
 * CPU at each draw and handed to a shared stream pass. The sort runs across systems, so
 * overlapping effects blend in the right order. The vertex shader only projects; the fragment
 * shader cuts each square down to a soft disc.
 */
#include "platform/render/ParticleRenderer.h"

#include <algorithm>

#include "platform/render/Gl.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/StreamPass.h"

namespace Engine {
namespace {
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
constexpr const char* kFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float edge = 1.0 - smoothstep(0.55, 1.0, length(vCorner));
    if (edge <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * edge);
}
)";

struct Vertex {
    float x, y, z, cx, cy, r, g, b, a;
};

StreamPass& Pass() {
    static StreamPass pass(kVertex, kFragment, sizeof(Vertex),
                           {{0, 3, offsetof(Vertex, x)}, {1, 2, offsetof(Vertex, cx)}, {2, 4, offsetof(Vertex, r)}});
    return pass;
}

struct Sprite {
    Vector3 centre;
    float halfSize;
    Color color;
    float distance;
};
}  // namespace

void ParticleRenderer::Draw(const std::vector<const ParticleSystem*>& systems, const View& view) {
    std::vector<Sprite> sprites;
    for (const ParticleSystem* s : systems)
        for (const auto& p : s->Particles()) {
            const Color c = s->ColorOf(p);
            const float size = s->SizeOf(p);
            if (c.a <= 0 || size <= 0) continue;
            sprites.push_back(Sprite{p.position, size * 0.5f, c, glm::length(p.position - view.position)});
        }
    if (sprites.empty()) return;
    std::sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) { return a.distance > b.distance; });

    std::vector<Vertex> vertices;
    vertices.reserve(sprites.size() * 6);
    for (const Sprite& s : sprites) {
        // cx and cy are -1 or 1, so a particle of size 0.3 reaches 0.15 each way along the
        // camera's axes.
        auto corner = [&](float cx, float cy) {
            const Vector3 p = s.centre + (view.right * cx + view.up * cy) * s.halfSize;
            return Vertex{p.x, p.y, p.z, cx, cy, s.color.r, s.color.g, s.color.b, s.color.a};
        };
        const Vertex bl = corner(-1, -1), br = corner(1, -1), tr = corner(1, 1), tl = corner(-1, 1);
        vertices.insert(vertices.end(), {bl, br, tr, bl, tr, tl});
    }

    StreamPass& pass = Pass();
    pass.Begin().Set("uViewProj", view.viewProjection);
    glEnable(GL_DEPTH_TEST);
    // Depth is tested but not written: scene objects hide particles, while one particle's faint
    // rim cannot cut out another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, where the
    // colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    pass.Quads().DrawTriangles(vertices);
    StreamVertexArray::Unbind();
    glDepthMask(GL_TRUE);
}

void ParticleRenderer::ReleaseGpu() { Pass().Release(); }

}  // namespace Engine
