/*
 * Turns a prepared DrawList into GL calls, skipping state changes that the previous batch already
 * made. One lazily filled Gpu object holds the shader variants and the instance buffer, and both
 * passes share it. DrawOpaque has to run first in a frame: it creates and fills the instance
 * buffer and renders the shadow map, and DrawTransparent then reads both as they stand. Each pass
 * goes through BeginPass, DrawBatches and EndPass, with its own blend, depth-write and stencil
 * state set around them.
 */
#include "platform/render/ScenePass.h"

#include <array>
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
struct Program {
    std::unique_ptr<ShaderProgram> shader;
    int color = -1;

    // The shader member is declared before color, so it is already built when the initialiser asks
    // it for the location.
    Program(bool textured, bool shadowed)
        : shader(std::make_unique<ShaderProgram>(
              SceneShader::Variant(SceneShader::kVertex, textured, shadowed).c_str(),
              SceneShader::Variant(SceneShader::kFragment, textured, shadowed).c_str())),
          color(shader->Location("uColor")) {}

    void SetFrameUniforms(const DrawList& list) const {
        ShaderProgram& p = *shader;
        p.Use();
        p.Set("uViewProj", list.viewProjection);
        p.Set("uLightDir", list.lightDirection);
        p.Set("uLightColor", list.lightColor);
        p.Set("uAmbient", list.ambient);
        p.Set("uCameraPos", list.cameraPosition);
        p.Set("uFogColor", list.fogColor);
        p.Set("uFogRange", list.fogRange);
        p.Set("uFog", list.fog ? 1 : 0);
        p.Set("uShadowStrength", list.shadowStrength);
        p.Set("uWorldToShadow", list.worldToShadow);
        p.Set("uTexture", 0);
        p.Set("uShadowMap", 1);
    }
};

// Index into Gpu::programs: texture adds 1, shadow adds 2, so a textured and shadowed batch gives
// 3. A fifth variant would need a larger array.
int VariantOf(const DrawBatch& b) { return (b.texture ? 1 : 0) + (b.shadowed ? 2 : 0); }

struct Gpu {
    std::array<std::unique_ptr<Program>, 4> programs;  // by VariantOf, each made when first needed
    std::unique_ptr<InstanceBuffer> instances;
};
Gpu& G() {
    static Gpu g;
    return g;
}

/// Makes the programs the list needs and sets the frame's uniforms on all that exist.
void PreparePrograms(const DrawList& list) {
    Gpu& g = G();
    for (const auto* pass : {&list.opaque, &list.transparent})
        for (const DrawBatch& b : *pass)
            if (auto& p = g.programs[static_cast<std::size_t>(VariantOf(b))]; !p)
                p = std::make_unique<Program>(b.texture != 0, b.shadowed);
    // Uniform values stay with their program, so setting them here lasts for the whole pass
    // however often DrawBatches switches. The last program set stays in use, whichever it is.
    for (const auto& p : g.programs)
        if (p) p->SetFrameUniforms(list);
}

// The locals mirror the GL state last set here. They start at values that stand for nothing set
// yet, so the first batch that needs a program, colour or texture sets it.
void DrawBatches(const std::vector<DrawBatch>& batches) {
    Gpu& g = G();
    const Program* program = nullptr;
    unsigned texture = 0;
    Color color{-1, -1, -1, -1};
    ScreenRect scissor{};
    bool less = false;
    for (const DrawBatch& b : batches) {
        if (b.scissor != scissor) {
            scissor = b.scissor;
            if (scissor.Area() > 0) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(scissor.x, scissor.y, scissor.width, scissor.height);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
        }
        // With GL_LESS a fragment at exactly the stored depth fails, so where the shadowed draw of
        // the same mesh has already written depth its pixels stay. This relies on gl_Position
        // being invariant across the variants.
        if (b.outsideShadowedPart != less) glDepthFunc((less = b.outsideShadowedPart) ? GL_LESS : GL_LEQUAL);
        if (const Program* wanted = g.programs[static_cast<std::size_t>(VariantOf(b))].get(); wanted != program) {
            program = wanted;
            program->shader->Use();
            // uColor belongs to each program, so the new one may hold an older colour. Without
            // this reset, two red batches in different variants would skip the second upload.
            color = Color{-1, -1, -1, -1};
        }
        if (b.color != color) {
            color = b.color;
            glUniform4f(program->color, color.r, color.g, color.b, color.a);
        }
        // An untextured batch leaves the old binding alone, as its variant has no sampler to read
        // it.
        if (b.texture && b.texture != texture) {
            texture = b.texture;
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, texture);
        }
        // The draw call takes only an instance count and no starting index, so the batch's first
        // instance is handed to Bind.
        g.instances->Bind(b.vao, b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr, b.instanceCount);
    }
    // Later code expects the defaults: a scissor left on would also clip glClear.
    glDisable(GL_SCISSOR_TEST);
    glDepthFunc(GL_LEQUAL);
}

/// The state both passes draw in: the screen's viewport, the frame's uniforms, the shadow map bound,
/// depth test and back-face culling.
void BeginPass(const DrawList& list) {
    // Needed after the shadow pass too, which leaves the viewport at the shadow map's size.
    glViewport(0, 0, Screen::Width(), Screen::Height());
    PreparePrograms(list);
    // Unit 1 matches the uShadowMap value set in SetFrameUniforms. It stays active afterwards,
    // which is why DrawBatches selects unit 0 itself before binding a texture.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, list.shadows ? ShadowMap::Texture() : 0);
    // Meshes wind counter-clockwise by the right-hand rule, but the left-handed projection shows
    // +z going into the screen, so front faces come out clockwise (unless a view flips them back).
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(list.frontFaceCcw ? GL_CCW : GL_CW);
}

void EndPass() {
    // The element buffer binding is part of the vertex array, so one left bound could be altered
    // by later buffer code.
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
}
}  // namespace

void ScenePass::DrawOpaque(const DrawList& list) {
    Gpu& g = G();
    if (!g.instances) g.instances = std::make_unique<InstanceBuffer>();
    g.instances->Upload(list.instances);
    // Comes before BeginPass because it changes viewport, culling and blending for its own target.
    if (list.shadows) ShadowMap::Render(list, *g.instances);
    BeginPass(list);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, kCovered, 0xFF);
    // Only fragments that pass the depth test write kCovered; hidden ones leave the stencil as it
    // was.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    DrawBatches(list.opaque);
    glDisable(GL_STENCIL_TEST);
    EndPass();
}

void ScenePass::DrawTransparent(const DrawList& list) {
    if (list.transparent.empty()) return;
    BeginPass(list);
    glEnable(GL_BLEND);
    // Alpha has its own factors so the target keeps its coverage: source 0.5 over 1 gives 0.5 + 1
    // * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawBatches(list.transparent);
    // The depth mask also governs glClear, so leaving it off would stop the next depth clear.
    glDepthMask(GL_TRUE);
    EndPass();
}

// Assigning an empty Gpu destroys the old members, so the context must still be current. The next
// DrawOpaque builds them anew.
void ScenePass::ReleaseGpu() { G() = Gpu{}; }

}  // namespace Engine
