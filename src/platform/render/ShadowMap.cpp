#include "platform/render/ShadowMap.h"

#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Gl.h"
#include "platform/render/ShaderProgram.h"

namespace Engine {
namespace {
constexpr int kSize = 1024;
constexpr float kReachBelow = 30.f;  // metres beyond the casters, away from the light, still shadowed

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uLightMvp;
void main() { gl_Position = uLightMvp * vec4(aPos, 1.0); }
)";
constexpr const char* kFragment = R"(#version 330 core
void main() {}
)";

struct Gpu {
    std::unique_ptr<ShaderProgram> shader;
    GLuint fbo = 0, depth = 0;
    int mvp = -1;
    Matrix4 worldToShadow{1};
};
Gpu& G() {
    static Gpu g;
    return g;
}

void EnsureGpu() {
    Gpu& g = G();
    if (g.shader) return;
    g.shader = std::make_unique<ShaderProgram>(kVertex, kFragment);
    g.mvp = g.shader->Location("uLightMvp");
    glGenTextures(1, &g.depth);
    glBindTexture(GL_TEXTURE_2D, g.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &g.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, g.depth, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
}  // namespace

bool ShadowMap::Render(const std::vector<Caster>& casters, Vector3 lightDirection) {
    if (casters.empty()) return false;
    Vector3 lo = casters.front().worldMin, hi = casters.front().worldMax;
    for (const Caster& c : casters) {
        lo = glm::min(lo, c.worldMin);
        hi = glm::max(hi, c.worldMax);
    }
    const Vector3 centre = (lo + hi) * 0.5f;
    const float radius = std::max(glm::length(hi - lo) * 0.5f, 0.5f);
    const Vector3 dir = glm::normalize(lightDirection);
    const Vector3 up = std::abs(dir.y) > 0.99f ? Math::kForward : Math::kUp;
    const Vector3 eye = centre - dir * (radius + 1.f);
    const Matrix4 view = glm::lookAt(eye, centre, up);
    const Matrix4 projection = glm::ortho(-radius, radius, -radius, radius, 0.f, 2.f * radius + 1.f + kReachBelow);
    const Matrix4 lightViewProjection = projection * view;
    const Matrix4 toTexture = glm::translate(Matrix4(1), Vector3(0.5f)) * glm::scale(Matrix4(1), Vector3(0.5f));

    EnsureGpu();
    Gpu& g = G();
    g.worldToShadow = toTexture * lightViewProjection;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glViewport(0, 0, kSize, kSize);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.f, 4.f);
    g.shader->Use();
    for (const Caster& c : casters) {
        const Matrix4 mvp = lightViewProjection * c.model;
        glUniformMatrix4fv(g.mvp, 1, GL_FALSE, &mvp[0][0]);
        glBindVertexArray(c.vao);
        glDrawElements(GL_TRIANGLES, c.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return true;
}

const Matrix4& ShadowMap::WorldToShadow() { return G().worldToShadow; }
unsigned ShadowMap::Texture() { return G().depth; }

void ShadowMap::ReleaseGpu() {
    Gpu& g = G();
    if (!g.shader) return;
    glDeleteFramebuffers(1, &g.fbo);
    glDeleteTextures(1, &g.depth);
    g = Gpu{};
}

}  // namespace Engine
