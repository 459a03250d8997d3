/*
 * Fits an orthographic box around the shadow casters along the light and renders their depth into
 * a texture that the colour pass compares against. Fit only does the maths, writing its matrices
 * into the DrawList, and must run before Render uses them. Render makes the GL objects on first
 * use and leaves its own viewport set, so the caller has to set one afterwards. The objects live
 * in a single static Gpu until ReleaseGpu.
 */
#include "platform/render/ShadowMap.h"

#include <memory>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Gl.h"
#include "platform/render/InstanceBuffer.h"
#include "platform/render/SceneShader.h"
#include "platform/render/ShaderProgram.h"

namespace Engine {
namespace {
constexpr float kReachBelow = 30.f;  // metres beyond the casters, away from the light, still shadowed

struct Gpu {
    std::unique_ptr<ShaderProgram> shader;
    GLuint fbo = 0, depth = 0;
    int lightViewProj = -1;
};
Gpu& G() {
    static Gpu g;
    return g;
}

void EnsureGpu() {
    Gpu& g = G();
    // The shader stands for the whole set: if it exists, the texture and framebuffer are taken to
    // exist too.
    if (g.shader) return;
    g.shader = std::make_unique<ShaderProgram>(SceneShader::kShadowVertex, SceneShader::kShadowFragment);
    g.lightViewProj = g.shader->Location("uLightViewProj");
    glGenTextures(1, &g.depth);
    glBindTexture(GL_TEXTURE_2D, g.depth);
    // 16 bits of depth draw the same shadows as 24 (screenshots match) in half the memory.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, ShadowMap::kSize, ShadowMap::kSize, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With compare mode on, a sampler2DShadow lookup returns the result of testing the reference
    // depth against the stored one instead of the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &g.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, g.depth, 0);
    // The framebuffer has no colour attachment, so drawing and reading colour are turned off.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
}  // namespace

// Uses the sphere around the bounds, so the box's size does not change as the light turns. For lo
// (0,0,0) and hi (6,8,0) the diagonal is 10 and the radius 5; the eye sits 6 before the centre and
// the depth is 10 + 1 + 30 = 41. The light direction must not be zero, as it is normalised.
float ShadowMap::Fit(Vector3 lo, Vector3 hi, Vector3 lightDirection, DrawList& list) {
    const Vector3 centre = (lo + hi) * 0.5f;
    // The floor of 0.5 keeps the box from collapsing when lo equals hi.
    const float radius = std::max(glm::length(hi - lo) * 0.5f, 0.5f);
    const Vector3 dir = glm::normalize(lightDirection);
    // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
    // light takes the forward axis.
    const Vector3 up = std::abs(dir.y) > 0.99f ? Math::kForward : Math::kUp;
    const Vector3 eye = centre - dir * (radius + 1.f);
    const float depthRange = 2.f * radius + 1.f + kReachBelow;
    const Matrix4 view = glm::lookAt(eye, centre, up);
    const Matrix4 projection = glm::ortho(-radius, radius, -radius, radius, 0.f, depthRange);
    // Scales first, then shifts, taking clip range -1 to 1 into texture range 0 to 1: -1 becomes
    // -0.5 + 0.5 = 0. Depth is mapped the same way, to match the stored values.
    const Matrix4 toTexture = glm::translate(Matrix4(1), Vector3(0.5f)) * glm::scale(Matrix4(1), Vector3(0.5f));
    list.lightViewProjection = projection * view;
    list.worldToShadow = toTexture * list.lightViewProjection;
    return depthRange;
}

void ShadowMap::Render(const DrawList& list, const InstanceBuffer& instances) {
    EnsureGpu();
    Gpu& g = G();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glViewport(0, 0, kSize, kSize);
    glEnable(GL_DEPTH_TEST);
    // Must be on before the clear below, which would otherwise leave the old depths.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Casters are closed shapes, so the faces turned away from the light lie behind the ones
    // turned toward it and never set the depth: they are culled, as in the colour pass.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The determinant's sign tells which way the matrix shows the winding. A negative one is GL's
    // usual case, where counter-clockwise meshes stay counter-clockwise.
    glFrontFace(glm::determinant(list.lightViewProjection) < 0 ? GL_CCW : GL_CW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the light, more on steep slopes, so lit surfaces do not
    // shadow themselves. The fragment shader's lookup subtracts a small bias on top of this.
    glPolygonOffset(2.f, 4.f);
    g.shader->Use();
    glUniformMatrix4fv(g.lightViewProj, 1, GL_FALSE, glm::value_ptr(list.lightViewProjection));
    for (const DrawBatch& b : list.casters) {
        instances.Bind(b.vao, b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr, b.instanceCount);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

// Gives 0 until the first Render has made the texture, so DrawOpaque renders the map before
// binding it.
unsigned ShadowMap::Texture() { return G().depth; }

void ShadowMap::ReleaseGpu() {
    Gpu& g = G();
    if (!g.shader) return;
    glDeleteFramebuffers(1, &g.fbo);
    glDeleteTextures(1, &g.depth);
    // Plain GL names are not freed by this assignment, hence the deletes above; the shader is. The
    // zeroed state makes EnsureGpu build everything again.
    g = Gpu{};
}

}  // namespace Engine
