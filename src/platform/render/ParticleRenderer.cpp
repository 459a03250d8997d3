#include "platform/render/ParticleRenderer.h"

#include <algorithm>
#include <memory>

#include "platform/render/Gl.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ShaderProgram.h"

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

struct Gpu {
    std::unique_ptr<ShaderProgram> shader;
    GLuint vao = 0, vbo = 0;
};
Gpu& G() {
    static Gpu g;
    return g;
}

void EnsureGpu() {
    Gpu& g = G();
    if (g.shader) return;
    g.shader = std::make_unique<ShaderProgram>(kVertex, kFragment);
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, cx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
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
        auto corner = [&](float cx, float cy) {
            const Vector3 p = s.centre + (view.right * cx + view.up * cy) * s.halfSize;
            return Vertex{p.x, p.y, p.z, cx, cy, s.color.r, s.color.g, s.color.b, s.color.a};
        };
        const Vertex bl = corner(-1, -1), br = corner(1, -1), tr = corner(1, 1), tl = corner(-1, 1);
        vertices.insert(vertices.end(), {bl, br, tr, bl, tr, tl});
    }

    EnsureGpu();
    Gpu& g = G();
    g.shader->Use();
    g.shader->Set("uViewProj", view.viewProjection);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void ParticleRenderer::ReleaseGpu() {
    Gpu& g = G();
    if (!g.shader) return;
    glDeleteBuffers(1, &g.vbo);
    glDeleteVertexArrays(1, &g.vao);
    g = Gpu{};
}

}  // namespace Engine
