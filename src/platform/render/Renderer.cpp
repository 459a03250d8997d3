#include "platform/render/Renderer.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Screen.h"
#include "platform/host/WindowHost.h"
#include "platform/render/Camera.h"
#include "platform/render/Gizmos.h"
#include "platform/render/Gl.h"
#include "platform/render/Light.h"
#include "platform/render/MeshCache.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneShader.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/UIRenderer.h"

namespace Engine {
namespace {
const Color kNoCameraBackground{0.08f, 0.08f, 0.1f, 1.f};
const Vector3 kDefaultLightDirection = glm::normalize(Vector3{0.35f, -1.f, 0.55f});

struct View {
    Matrix4 viewProjection{1};
    Vector3 position{0}, right{1, 0, 0}, up{0, 1, 0};
    Color background = kNoCameraBackground;
};

struct DrawItem {
    const MeshCache::Entry* mesh;
    const Material* material;
    Matrix4 model;
    float distance;  // from the camera, for the transparent pass
    bool receiveShadows;
};

// What a frame draws, gathered in one walk over the live hierarchy.
struct SceneContents {
    std::vector<std::pair<const MeshRenderer*, const MeshFilter*>> renderers;
    std::vector<const ParticleSystem*> particles;
    const Light* light = nullptr;
};

void Gather(const GameObject& g, SceneContents& out) {
    if (!g.ActiveSelf()) return;
    const MeshRenderer* renderer = nullptr;
    const MeshFilter* filter = nullptr;
    for (const auto& c : g.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* r = dynamic_cast<const MeshRenderer*>(c.get())) renderer = r;
        else if (auto* f = dynamic_cast<const MeshFilter*>(c.get())) filter = f;
        else if (auto* p = dynamic_cast<const ParticleSystem*>(c.get())) out.particles.push_back(p);
        else if (auto* l = dynamic_cast<const Light*>(c.get()); l && !out.light) out.light = l;
    }
    if (renderer && filter && filter->SharedMesh()) out.renderers.emplace_back(renderer, filter);
    for (const Transform* child : g.GetTransform().Children()) Gather(child->GetGameObject(), out);
}

struct Gpu {
    std::unique_ptr<ShaderProgram> shader;
    int model = -1, normalMatrix = -1, color = -1, useTexture = -1, shadows = -1;
};
Gpu& G() {
    static Gpu g;
    return g;
}

ShaderProgram& Shader() {
    Gpu& g = G();
    if (!g.shader) {
        g.shader = std::make_unique<ShaderProgram>(SceneShader::kVertex, SceneShader::kFragment);
        g.model = g.shader->Location("uModel");
        g.normalMatrix = g.shader->Location("uNormalMatrix");
        g.color = g.shader->Location("uColor");
        g.useTexture = g.shader->Location("uUseTexture");
        g.shadows = g.shader->Location("uShadows");
    }
    return *g.shader;
}

std::optional<View> MainView() {
    Camera* camera = Camera::Main();
    if (!camera) return std::nullopt;
    View v;
    v.viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
    const Transform& t = camera->GetTransform();
    v.position = t.Position();
    v.right = t.Right();
    v.up = t.Up();
    v.background = camera->backgroundColor;
    return v;
}

void WorldBounds(const MeshCache::Entry& mesh, const Matrix4& model, Vector3& lo, Vector3& hi) {
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{i & 1 ? mesh.boundsMax.x : mesh.boundsMin.x, i & 2 ? mesh.boundsMax.y : mesh.boundsMin.y,
                             i & 4 ? mesh.boundsMax.z : mesh.boundsMin.z};
        const Vector3 w = Vector3(model * Vector4(corner, 1.f));
        lo = i ? glm::min(lo, w) : w;
        hi = i ? glm::max(hi, w) : w;
    }
}

/// The six planes of the view volume of `viewProjection`, each (normal, offset) with the inside
/// where dot(normal, p) + offset >= 0.
std::array<Vector4, 6> FrustumPlanes(const Matrix4& m) {
    const auto row = [&m](int i) { return Vector4{m[0][i], m[1][i], m[2][i], m[3][i]}; };
    const Vector4 x = row(0), y = row(1), z = row(2), w = row(3);
    return {w + x, w - x, w + y, w - y, w + z, w - z};
}

/// Whether the box lies wholly outside one plane; boxes that only straddle corners are kept.
bool OutsideView(const std::array<Vector4, 6>& planes, Vector3 lo, Vector3 hi) {
    for (const Vector4& p : planes) {
        const Vector3 farthest{p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z};
        if (glm::dot(Vector3(p), farthest) + p.w < 0) return true;
    }
    return false;
}

int meshDraws = 0;

void DrawMesh(const MeshCache::Entry& mesh, const Matrix4& model) {
    Gpu& g = G();
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(g.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(g.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    ++meshDraws;
}

void DrawItems(const std::vector<DrawItem>& items, bool shadows) {
    Gpu& g = G();
    const Material* bound = nullptr;
    int receiving = -1;
    for (const DrawItem& item : items) {
        if (const int r = shadows && item.receiveShadows ? 1 : 0; r != receiving) {
            receiving = r;
            glUniform1i(g.shadows, r);
        }
        if (item.material != bound) {
            bound = item.material;
            const Color c = bound->MainColor();
            glUniform4f(g.color, c.r, c.g, c.b, c.a);
            const bool textured = !bound->TextureName().empty();
            glUniform1i(g.useTexture, textured ? 1 : 0);
            if (textured) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, TextureCache::GetByName(bound->TextureName()));
            }
        }
        DrawMesh(*item.mesh, item.model);
    }
}

// Debug spheres: lit like the scene, never shadowed, drawn with the opaque pass.
void DrawGizmos() {
    const std::vector<Gizmos::Sphere>& spheres = Gizmos::Spheres();
    if (spheres.empty()) return;
    static const auto sphere = std::make_shared<Mesh>(Mesh::Sphere(1.f));
    const MeshCache::Entry& mesh = MeshCache::Get(sphere);
    Gpu& g = G();
    glUniform1i(g.shadows, 0);
    glUniform1i(g.useTexture, 0);
    for (const Gizmos::Sphere& s : spheres) {
        glUniform4f(g.color, s.color.r, s.color.g, s.color.b, s.color.a);
        DrawMesh(mesh, glm::scale(glm::translate(Matrix4(1), s.center), Vector3(s.radius)));
    }
}

void DrawScene(const View& view, const SceneContents& scene) {
    std::vector<DrawItem> opaque, transparent;
    std::vector<ShadowMap::Caster> casters;
    const std::array<Vector4, 6> planes = FrustumPlanes(view.viewProjection);
    for (auto [renderer, filter] : scene.renderers) {
        const MeshCache::Entry& mesh = MeshCache::Get(filter->SharedMesh());
        if (mesh.indexCount == 0) continue;
        const Matrix4 model = renderer->GetTransform().LocalToWorld();
        Vector3 lo, hi;
        WorldBounds(mesh, model, lo, hi);
        // A caster out of view still shades what is in view.
        if (renderer->castShadows) casters.push_back(ShadowMap::Caster{mesh.vao, mesh.indexCount, model, lo, hi});
        if (OutsideView(planes, lo, hi)) continue;
        const float distance = glm::length(Vector3(model[3]) - view.position);
        for (const Ref<Material>& ref : renderer->SharedMaterials())
            if (const Material* m = ref.Get()) {
                const DrawItem item{&mesh, m, model, distance, renderer->receiveShadows};
                (m->IsTransparent() ? transparent : opaque).push_back(item);
            }
    }

    const Light* light = scene.light;
    const Vector3 lightDirection = light ? glm::normalize(light->GetTransform().Forward()) : kDefaultLightDirection;
    const bool shadows = ShadowMap::Render(casters, lightDirection);
    glViewport(0, 0, Screen::Width(), Screen::Height());

    ShaderProgram& shader = Shader();
    shader.Use();
    const RenderSettings& settings = RenderSettings::Current();
    const Color lightColor = light ? light->color : Color{1, 1, 1, 1};
    const float intensity = light ? light->intensity : 1.f;
    shader.Set("uViewProj", view.viewProjection);
    shader.Set("uLightDir", lightDirection);
    shader.Set("uLightColor", Vector3{lightColor.r, lightColor.g, lightColor.b} * intensity);
    shader.Set("uAmbient", Vector3{settings.ambientLight.r, settings.ambientLight.g, settings.ambientLight.b});
    shader.Set("uCameraPos", view.position);
    shader.Set("uFogColor", Vector3{view.background.r, view.background.g, view.background.b});
    shader.Set("uFogRange", Vector2{settings.fogStart, settings.fogEnd});
    shader.Set("uFog", settings.fog ? 1 : 0);
    shader.Set("uShadowStrength", light ? light->shadowStrength : 0.6f);
    shader.Set("uWorldToShadow", ShadowMap::WorldToShadow());
    shader.Set("uTexture", 0);
    shader.Set("uShadowMap", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? ShadowMap::Texture() : 0);

    // Meshes wind counter-clockwise by the right-hand rule, but the left-handed projection shows
    // +z going into the screen, so front faces come out clockwise (unless a view flips them back).
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(glm::determinant(view.viewProjection) < 0 ? GL_CCW : GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.material != b.material ? a.material < b.material : a.mesh < b.mesh;
    });
    DrawItems(opaque, shadows);
    DrawGizmos();

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    DrawItems(transparent, shadows);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);

    ParticleRenderer::Draw(scene.particles, ParticleRenderer::View{view.viewProjection, view.position, view.right, view.up});
}
}  // namespace

void Renderer::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Runtime::AddPhaseHandler(Phase::Render, [] {
        if (!WindowHost::IsOpen()) return;
        WindowHost::SyncScreenSize();
        RenderFrame();
    });
}

void Renderer::RenderFrame() {
    meshDraws = 0;
    const std::optional<View> view = MainView();
    const Color background = view ? view->background : kNoCameraBackground;
    glViewport(0, 0, Screen::Width(), Screen::Height());
    glClearColor(background.r, background.g, background.b, 1.f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    UIRenderer::Draw(true);
    if (view) {
        SceneContents scene;
        for (Scene* s : {&SceneLoader::Active(), &SceneLoader::Persistent()})
            for (const Transform* root : s->RootTransforms()) Gather(root->GetGameObject(), scene);
        DrawScene(*view, scene);
    }
    UIRenderer::Draw(false);
    TextureCache::Prune();
    MeshCache::Prune();
}

int Renderer::LastFrameMeshDraws() { return meshDraws; }

void Renderer::ReleaseGpu() {
    UIRenderer::ReleaseGpu();
    ParticleRenderer::ReleaseGpu();
    ShadowMap::ReleaseGpu();
    MeshCache::Release();
    TextureCache::Release();
    G() = Gpu{};
}

}  // namespace Engine
