#include "platform/render/Renderer.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Gizmos.h"
#include "platform/render/Gl.h"
#include "platform/render/Light.h"
#include "platform/render/MeshCache.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ScenePass.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/ShadowRegion.h"
#include "platform/render/TextureCache.h"

namespace Engine {
namespace {
const Color kNoCameraBackground{0.08f, 0.08f, 0.1f, 1.f};
const Vector3 kDefaultLightDirection = glm::normalize(Vector3{0.35f, -1.f, 0.55f});

struct View {
    Matrix4 viewProjection{1};
    Vector3 position{0}, right{1, 0, 0}, up{0, 1, 0};
    Color background = kNoCameraBackground;
};

// One mesh drawn with one material, before batching.
struct DrawItem {
    const MeshCache::Entry* mesh;
    const Material* material;
    int instance;    // into the list's instances
    float distance;  // from the camera
    bool shadowed;
    ScreenRect shadowedPart{};  // when only part of it may be darkened: where on the screen
    float nearest = 0;          // distance of the nearest item of its batch
};

bool SameBatch(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.material == b.material && a.shadowed == b.shadowed && a.shadowedPart.Area() == 0 &&
           b.shadowedPart.Area() == 0;
}

struct Caster {
    const MeshCache::Entry* mesh;
    int instance;
    Vector3 lo, hi;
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

/// The world box around a mesh's local box: the centre moved, the half-size through |rotation-scale|.
void WorldBounds(const MeshCache::Entry& mesh, const Matrix4& model, Vector3& lo, Vector3& hi) {
    const Vector3 centre = Vector3(model * Vector4((mesh.boundsMin + mesh.boundsMax) * 0.5f, 1.f));
    const Vector3 half = (mesh.boundsMax - mesh.boundsMin) * 0.5f;
    Vector3 extent{0};
    for (int axis = 0; axis < 3; ++axis) extent += glm::abs(Vector3(model[axis])) * half[axis];
    lo = centre - extent;
    hi = centre + extent;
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

DrawList frameList;
Renderer::CanvasPass canvasPass = nullptr;

/// Appends one instanced batch per run of items that share mesh, material and shadow flag.
void Batch(const std::vector<DrawItem>& items, std::vector<DrawBatch>& out) {
    for (std::size_t i = 0; i < items.size();) {
        const DrawItem& first = items[i];
        const Material& m = *first.material;
        DrawBatch batch{first.mesh->vao,
                        first.mesh->indexCount,
                        static_cast<int>(frameList.instances.size()),
                        0,
                        m.MainColor(),
                        m.TextureName().empty() ? 0u : TextureCache::GetByName(m.TextureName()),
                        first.shadowed};
        do {
            frameList.instances.push_back(frameList.instances[static_cast<std::size_t>(items[i].instance)]);
            ++batch.instanceCount;
        } while (++i < items.size() && SameBatch(items[i], first));
        batch.scissor = first.shadowedPart;
        out.push_back(batch);
        if (first.shadowedPart.Area() > 0) {
            batch.shadowed = false;
            batch.scissor = ScreenRect{};
            batch.outsideShadowedPart = true;
            out.push_back(batch);
        }
    }
}

// Debug spheres: lit like the scene, never shadowed, drawn with the opaque pass.
void AddGizmos() {
    const std::vector<Gizmos::Sphere>& spheres = Gizmos::Spheres();
    if (spheres.empty()) return;
    static const auto sphere = std::make_shared<Mesh>(Mesh::Sphere(1.f));
    const MeshCache::Entry& mesh = MeshCache::Get(sphere);
    for (const Gizmos::Sphere& s : spheres) {
        frameList.opaque.push_back(
            DrawBatch{mesh.vao, mesh.indexCount, static_cast<int>(frameList.instances.size()), 1, s.color, 0u, false});
        frameList.instances.push_back(glm::scale(glm::translate(Matrix4(1), s.center), Vector3(s.radius)));
    }
}

void SetLighting(const View& view, const Light* light) {
    DrawList& list = frameList;
    const RenderSettings& settings = RenderSettings::Current();
    const Color lightColor = light ? light->color : Color{1, 1, 1, 1};
    list.viewProjection = view.viewProjection;
    list.frontFaceCcw = glm::determinant(view.viewProjection) < 0;
    list.cameraPosition = view.position;
    list.lightDirection = light ? glm::normalize(light->GetTransform().Forward()) : kDefaultLightDirection;
    list.lightColor = Vector3{lightColor.r, lightColor.g, lightColor.b} * (light ? light->intensity : 1.f);
    list.ambient = Vector3{settings.ambientLight.r, settings.ambientLight.g, settings.ambientLight.b};
    list.fogColor = Vector3{view.background.r, view.background.g, view.background.b};
    list.fogRange = Vector2{settings.fogStart, settings.fogEnd};
    list.fog = settings.fog;
    list.shadowStrength = light ? light->shadowStrength : 0.6f;
}

/// Casters whose shadow cannot reach the view (their box swept along the light through the
/// shadow box's depth misses it) are left out of the shadow pass, in mesh order for batching.
std::optional<ShadowRegion> AddCasters(std::vector<Caster>& casters, const std::array<Vector4, 6>& planes,
                                       float reach) {
    DrawList& list = frameList;
    const Vector3 sweep = list.lightDirection * reach;
    std::erase_if(casters, [&](const Caster& c) {
        return OutsideView(planes, glm::min(c.lo, c.lo + sweep), glm::max(c.hi, c.hi + sweep));
    });
    std::sort(casters.begin(), casters.end(), [](const Caster& a, const Caster& b) { return a.mesh < b.mesh; });
    std::optional<ShadowRegion> footprint;
    for (const Caster& c : casters) {
        if (footprint) footprint->Add(c.lo, c.hi);
        else footprint.emplace(list.lightViewProjection, c.lo, c.hi);
    }
    for (std::size_t i = 0; i < casters.size();) {
        const MeshCache::Entry* mesh = casters[i].mesh;
        DrawBatch batch{mesh->vao, mesh->indexCount, static_cast<int>(list.instances.size()), 0, Color{1, 1, 1, 1}, 0u,
                        false};
        for (; i < casters.size() && casters[i].mesh == mesh; ++i, ++batch.instanceCount)
            list.instances.push_back(list.instances[static_cast<std::size_t>(casters[i].instance)]);
        list.casters.push_back(batch);
    }
    return footprint;
}

void BuildDrawList(const View& view, const SceneContents& scene) {
    DrawList& list = frameList;
    list.Clear();
    SetLighting(view, scene.light);
    const std::array<Vector4, 6> planes = FrustumPlanes(view.viewProjection);
    struct Seen {
        const MeshRenderer* renderer;
        const MeshCache::Entry* mesh;
        int instance;
        float distance;
        Vector3 lo, hi;
    };
    std::vector<Seen> seen;
    std::vector<Caster> casters;
    Vector3 castersLo{0}, castersHi{0};
    // Every renderer's model matrix goes into the instances once; batches copy theirs after it.
    for (auto [renderer, filter] : scene.renderers) {
        const MeshCache::Entry& mesh = MeshCache::Get(filter->SharedMesh());
        if (mesh.indexCount == 0) continue;
        const Matrix4& model = list.instances.emplace_back(renderer->GetTransform().LocalToWorld());
        const int instance = static_cast<int>(list.instances.size() - 1);
        Vector3 lo, hi;
        WorldBounds(mesh, model, lo, hi);
        if (lo == hi) {  // scaled to nothing: every triangle is a point, and it casts no shadow either
            list.instances.pop_back();
            continue;
        }
        if (renderer->castShadows) {
            castersLo = casters.empty() ? lo : glm::min(castersLo, lo);
            castersHi = casters.empty() ? hi : glm::max(castersHi, hi);
            const auto& shadowMesh = filter->ShadowMesh();
            casters.push_back(Caster{shadowMesh ? &MeshCache::Get(shadowMesh) : &mesh, instance, lo, hi});
        }
        if (OutsideView(planes, lo, hi)) continue;
        const float distance = glm::length(Vector3(model[3]) - view.position);
        const auto& farMesh = filter->FarMesh();
        const bool far = farMesh && distance > filter->FarDistance();
        seen.push_back(Seen{renderer, far ? &MeshCache::Get(farMesh) : &mesh, instance, distance, lo, hi});
    }

    // The light's box is fitted to every caster, in view or not, so that the shadows in view do
    // not change with what the camera sees.
    std::optional<ShadowRegion> footprint;
    if (!casters.empty())
        footprint = AddCasters(casters, planes, ShadowMap::Fit(castersLo, castersHi, list.lightDirection, list));
    list.shadows = footprint.has_value();

    std::vector<DrawItem> opaque, transparent;
    const Vector2Int screen{Screen::Width(), Screen::Height()};
    for (const Seen& s : seen) {
        bool shadowed = footprint && s.renderer->receiveShadows && footprint->Touches(s.lo, s.hi);
        ScreenRect part{};
        if (shadowed) {
            // Worth a second draw only when the shadowed part is well smaller than the whole.
            const auto partRect = footprint->OnScreen(s.lo, s.hi, view.viewProjection, screen);
            const auto whole = ShadowRegion::BoxOnScreen(s.lo, s.hi, view.viewProjection, screen);
            const long long wholeArea = whole ? whole->Area() : static_cast<long long>(screen.x) * screen.y;
            if (partRect && partRect->Area() == 0) shadowed = false;
            else if (partRect && partRect->Area() * 4 < wholeArea * 3) part = *partRect;
        }
        for (const Ref<Material>& ref : s.renderer->SharedMaterials())
            if (const Material* m = ref.Get()) {
                const bool transparentPass = m->IsTransparent();
                // Blended draws cannot be drawn twice over; they keep their lookups everywhere.
                (transparentPass ? transparent : opaque)
                    .push_back(
                        DrawItem{s.mesh, m, s.instance, s.distance, shadowed, transparentPass ? ScreenRect{} : part});
            }
    }
    // Opaque: by material, then front to back so that the depth test spares hidden fragments. Each
    // batch is ordered near to far and takes the place of its nearest instance.
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material != b.material) return a.material < b.material;
        if (a.shadowed != b.shadowed) return a.shadowed < b.shadowed;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.distance < b.distance;
    });
    for (std::size_t i = 0; i < opaque.size(); ++i)
        opaque[i].nearest = i > 0 && SameBatch(opaque[i], opaque[i - 1]) ? opaque[i - 1].nearest : opaque[i].distance;
    std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.material != b.material ? a.material < b.material : a.nearest < b.nearest;
    });
    Batch(opaque, list.opaque);
    AddGizmos();

    // Transparent: back to front, batched only where neighbours share everything.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    Batch(transparent, list.transparent);
}

int MeshDraws(const DrawList& list) {
    int n = 0;
    for (const auto* pass : {&list.opaque, &list.transparent})
        for (const DrawBatch& b : *pass)
            if (!b.outsideShadowedPart) n += b.instanceCount;
    return n;
}
}  // namespace

void Renderer::SetCanvasPass(CanvasPass pass) { canvasPass = pass; }

void Renderer::RenderFrame() {
    frameList.Clear();
    const std::optional<View> view = MainView();
    const Color background = view ? view->background : kNoCameraBackground;
    glViewport(0, 0, Screen::Width(), Screen::Height());
    glClearColor(background.r, background.g, background.b, 1.f);
    glClearDepth(1.0);
    glClearStencil(0);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    SceneContents scene;
    if (view) {
        for (Scene* s : {&SceneLoader::Active(), &SceneLoader::Persistent()})
            for (const Transform* root : s->RootTransforms()) Gather(root->GetGameObject(), scene);
        BuildDrawList(*view, scene);
        ScenePass::DrawOpaque(frameList);
    }
    // The backdrop goes in after the opaque scene, only where it left the screen uncovered: the
    // same picture without shading the pixels the scene hides (most of the screen, in a race).
    if (canvasPass) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_NOTEQUAL, ScenePass::kCovered, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        canvasPass(true);
        glDisable(GL_STENCIL_TEST);
    }
    if (view) {
        ScenePass::DrawTransparent(frameList);
        ParticleRenderer::Draw(scene.particles,
                               ParticleRenderer::View{view->viewProjection, view->position, view->right, view->up});
    }
    if (canvasPass) canvasPass(false);
    TextureCache::Prune();
    MeshCache::Prune();
}

int Renderer::LastFrameMeshDraws() { return MeshDraws(frameList); }

int Renderer::LastFrameDrawCalls() { return frameList.DrawCalls(); }

const DrawList& Renderer::LastFrameDrawList() { return frameList; }

void Renderer::ReleaseGpu() {
    ParticleRenderer::ReleaseGpu();
    ShadowMap::ReleaseGpu();
    ScenePass::ReleaseGpu();
    MeshCache::Release();
    TextureCache::Release();
    frameList.Clear();
}

}  // namespace Engine
