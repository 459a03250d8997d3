#include "platform/render/ScenePass.h"

#include <memory>

#include "platform/core/Screen.h"
#include "platform/render/DrawList.h"
#include "platform/render/Gl.h"
#include "platform/render/InstanceBuffer.h"
#include "platform/render/SceneShader.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/ShadowMap.h"

namespace Engine {
namespace {
struct Gpu {
    std::unique_ptr<ShaderProgram> shader;
    std::unique_ptr<InstanceBuffer> instances;
    int color = -1, useTexture = -1, shadows = -1;
};
Gpu& G() {
    static Gpu g;
    return g;
}

ShaderProgram& Shader() {
    Gpu& g = G();
    if (!g.shader) {
        g.shader = std::make_unique<ShaderProgram>(SceneShader::kVertex, SceneShader::kFragment);
        g.color = g.shader->Location("uColor");
        g.useTexture = g.shader->Location("uUseTexture");
        g.shadows = g.shader->Location("uShadows");
        g.instances = std::make_unique<InstanceBuffer>();
    }
    return *g.shader;
}

void DrawBatches(const std::vector<DrawBatch>& batches) {
    Gpu& g = G();
    int shadowed = -1;
    unsigned texture = ~0u;
    Color color{-1, -1, -1, -1};
    for (const DrawBatch& b : batches) {
        if (const int s = b.shadowed ? 1 : 0; s != shadowed) glUniform1i(g.shadows, shadowed = s);
        if (b.color != color) {
            color = b.color;
            glUniform4f(g.color, color.r, color.g, color.b, color.a);
        }
        if (b.texture != texture) {
            texture = b.texture;
            glUniform1i(g.useTexture, texture ? 1 : 0);
            if (texture) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, texture);
            }
        }
        g.instances->Bind(b.vao, b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr, b.instanceCount);
    }
}
}  // namespace

void ScenePass::Draw(const DrawList& list) {
    ShaderProgram& shader = Shader();
    Gpu& g = G();
    g.instances->Upload(list.instances);
    if (list.shadows) ShadowMap::Render(list, *g.instances);
    glViewport(0, 0, Screen::Width(), Screen::Height());

    shader.Use();
    shader.Set("uViewProj", list.viewProjection);
    shader.Set("uLightDir", list.lightDirection);
    shader.Set("uLightColor", list.lightColor);
    shader.Set("uAmbient", list.ambient);
    shader.Set("uCameraPos", list.cameraPosition);
    shader.Set("uFogColor", list.fogColor);
    shader.Set("uFogRange", list.fogRange);
    shader.Set("uFog", list.fog ? 1 : 0);
    shader.Set("uShadowStrength", list.shadowStrength);
    shader.Set("uWorldToShadow", list.worldToShadow);
    shader.Set("uTexture", 0);
    shader.Set("uShadowMap", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, list.shadows ? ShadowMap::Texture() : 0);

    // Meshes wind counter-clockwise by the right-hand rule, but the left-handed projection shows
    // +z going into the screen, so front faces come out clockwise (unless a view flips them back).
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(list.frontFaceCcw ? GL_CCW : GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawBatches(list.opaque);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawBatches(list.transparent);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
}

void ScenePass::ReleaseGpu() { G() = Gpu{}; }

}  // namespace Engine
