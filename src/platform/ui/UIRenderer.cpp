/*
 * Turns the live canvases into textured quads and draws them with blending alone, so the order of
 * the quads decides what covers what. Draw picks and sorts the outermost canvases, then DrawTree
 * walks each one and hands image and glyph quads, already in pixels, to one shared Batcher. The
 * batcher draws whenever the texture changes, and Draw must flush it once more at the end. One
 * shader serves both kinds of quad, told apart by a coverage value in each vertex.
 */
#include "platform/ui/UIRenderer.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Screen.h"
#include "platform/render/Font.h"
#include "platform/render/Gl.h"
#include "platform/render/Material.h"
#include "platform/render/StreamPass.h"
#include "platform/render/TextLayout.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"

namespace Engine {
namespace {
// Positions arrive in pixels from the bottom-left and become clip coordinates: on a 1920 wide
// screen x 0 gives -1, 960 gives 0 and 1920 gives 1.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aCoverage;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vCoverage;
void main() {
    vUv = aUv;
    vColor = aColor;
    vCoverage = aCoverage;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// For glyphs the red channel of the texture scales the alpha and the colour is the text's own; for
// images the whole texel multiplies the colour.
constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vCoverage;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = vCoverage > 0.5 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

// Plain floats in the order that the attribute offsets in Pass describe; a field added or moved
// here needs the same change there and in kVertex.
struct Vertex {
    float x, y, u, v, r, g, b, a, coverage;
};

// Quads collected in draw order; a change of texture starts a new batch.
class Batcher {
public:
    void Quad(Rect box, Vector2 uvTopLeft, Vector2 uvBottomRight, Color c, unsigned texture, bool coverage) {
        // Empty or fully transparent quads are dropped before the texture check, so they never
        // split a batch.
        if (box.width <= 0 || box.height <= 0 || c.a <= 0) return;
        // The flush must come before the assignment, because the quads collected so far belong to
        // the old texture and Flush binds `_texture`.
        if (texture != _texture) Flush(), _texture = texture;
        const float k = coverage ? 1.f : 0.f;
        // Y grows upwards, so the top corners take YMax together with the first v coordinate.
        const Vertex tl{box.x, box.YMax(), uvTopLeft.x, uvTopLeft.y, c.r, c.g, c.b, c.a, k};
        const Vertex tr{box.XMax(), box.YMax(), uvBottomRight.x, uvTopLeft.y, c.r, c.g, c.b, c.a, k};
        const Vertex bl{box.x, box.y, uvTopLeft.x, uvBottomRight.y, c.r, c.g, c.b, c.a, k};
        const Vertex br{box.XMax(), box.y, uvBottomRight.x, uvBottomRight.y, c.r, c.g, c.b, c.a, k};
        _vertices.insert(_vertices.end(), {bl, br, tr, bl, tr, tl});
    }

    explicit Batcher(const StreamVertexArray& quads) : _quads(quads) {}

    void Flush() {
        if (_vertices.empty()) return;
        glBindTexture(GL_TEXTURE_2D, _texture);
        _quads.DrawTriangles(_vertices);
        _vertices.clear();
    }

private:
    // Only referenced, so the vertex array has to outlive the batcher.
    const StreamVertexArray& _quads;
    std::vector<Vertex> _vertices;
    unsigned _texture = 0;
};

StreamPass& Pass() {
    // Built on the first call and shared by every later Draw and by ReleaseGpu.
    static StreamPass pass(kVertex, kFragment, sizeof(Vertex),
                           {{0, 2, offsetof(Vertex, x)},
                            {1, 2, offsetof(Vertex, u)},
                            {2, 4, offsetof(Vertex, r)},
                            {3, 1, offsetof(Vertex, coverage)}});
    return pass;
}

Rect ToPixels(Rect r, float scale) { return Rect{r.x * scale, r.y * scale, r.width * scale, r.height * scale}; }

Color Tint(Color a, Color b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void DrawImage(const UIImage& image, float scale, Batcher& batch) {
    Color color = image.color;
    unsigned texture = TextureCache::White();
    if (const Material* m = image.material.Get()) {
        color = Tint(color, m->MainColor());
        if (!m->TextureName().empty()) texture = TextureCache::GetByName(m->TextureName());
    }
    // The right u coordinate follows the fill, so the texture is cut off and not squeezed: at 0.25
    // a 200 pixel wide box draws 50 pixels with the left quarter of the texture.
    batch.Quad(ToPixels(image.FilledRect(), scale), Vector2{0, 0}, Vector2{image.FillAmount(), 1}, color, texture,
               false);
}

float AlignX(UIText::HorizontalAlignment a) {
    switch (a) {
        case UIText::HorizontalAlignment::Left: return 0.f;
        case UIText::HorizontalAlignment::Center: return 0.5f;
        case UIText::HorizontalAlignment::Right: return 1.f;
    }
    return 0.f;
}

float AlignY(UIText::VerticalAlignment a) {
    switch (a) {
        // The fraction counts from the bottom, so Top is 1.
        case UIText::VerticalAlignment::Top: return 1.f;
        case UIText::VerticalAlignment::Middle: return 0.5f;
        case UIText::VerticalAlignment::Bottom: return 0.f;
    }
    return 1.f;
}

void DrawText(const UIText& text, const UIRect& rect, float scale, Batcher& batch) {
    Font* font = Font::Default();
    if (!font || text.text.empty() || text.fontSize <= 0) return;
    const float pixelSize = text.fontSize * scale;
    // The atlas is asked for at the nearest whole size, 18 for 17.6, while the layout below still
    // gets the exact 17.6.
    const Font::Atlas& atlas = font->AtlasFor(static_cast<int>(pixelSize + 0.5f));
    const unsigned texture = TextureCache::Get(atlas);
    const Vector2 align{AlignX(text.horizontalAlignment), AlignY(text.verticalAlignment)};
    for (const GlyphQuad& q : TextLayout::Layout(atlas, text.text, pixelSize, ToPixels(rect.WorldRect(), scale), align))
        batch.Quad(q.box, q.uvMin, q.uvMax, text.color, texture, true);
}

void DrawTree(const GameObject& g, float scale, Batcher& batch) {
    // An inactive object hides its whole subtree, whereas a disabled image or text hides only
    // itself. An object without a UIRect draws nothing but its children are still visited.
    if (!g.ActiveSelf()) return;
    if (const UIRect* rect = g.GetComponent<UIRect>()) {
        if (const UIImage* image = g.GetComponent<UIImage>(); image && image->Enabled())
            DrawImage(*image, scale, batch);
        if (const UIText* text = g.GetComponent<UIText>(); text && text->Enabled())
            DrawText(*text, *rect, scale, batch);
    }
    for (const Transform* child : g.GetTransform().Children()) DrawTree(child->GetGameObject(), scale, batch);
}

// Draw order of a canvas: its scene (the active one under the persistent one), then its place
// among its siblings at every level from the root down. Empty for a canvas drawn by neither.
std::vector<int> HierarchyOrder(const UICanvas& canvas) {
    const Scene* scene = canvas.GetGameObject().GetScene();
    if (scene != &SceneLoader::Active() && scene != &SceneLoader::Persistent()) return {};
    std::vector<int> order;
    // Gathered from the canvas up and reversed below. Sibling index 2 under a root with index 1 in
    // the active scene gives 2, 1, 0 and so {0, 1, 2}.
    for (const Transform* t = &canvas.GetTransform(); t; t = t->Parent()) order.push_back(t->GetSiblingIndex());
    order.push_back(scene == &SceneLoader::Active() ? 0 : 1);
    std::reverse(order.begin(), order.end());
    return order;
}

// A canvas inside a live canvas is drawn as part of the outer one.
bool IsOutermost(const UICanvas& canvas) {
    // A nested canvas is skipped here whatever its own behindScene flag says; it follows the pass
    // and the scale factor of the outer one.
    for (const Transform* t = canvas.GetTransform().Parent(); t; t = t->Parent())
        if (const UICanvas* outer = t->GetGameObject().GetComponent<UICanvas>(); outer && outer->IsActiveAndEnabled())
            return false;
    return true;
}

// The outermost live canvases of the given pass, in hierarchy order.
std::vector<const UICanvas*> CanvasesToDraw(bool behindScene) {
    std::vector<std::pair<std::vector<int>, const UICanvas*>> ordered;
    for (const UICanvas* canvas : UICanvas::Live()) {
        if (canvas->behindScene != behindScene || !IsOutermost(*canvas)) continue;
        if (std::vector<int> order = HierarchyOrder(*canvas); !order.empty())
            ordered.emplace_back(std::move(order), canvas);
    }
    // Vectors compare element by element, so the scene entry weighs most, then the root's index,
    // and so on down.
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const UICanvas*> out;
    for (const auto& entry : ordered) out.push_back(entry.second);
    return out;
}
}  // namespace

void UIRenderer::Draw(bool behindScene) {
    const std::vector<const UICanvas*> canvases = CanvasesToDraw(behindScene);
    // With nothing to draw, the GL state stays untouched.
    if (canvases.empty()) return;

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's alpha builds up: 0.5 over 0.5 gives 0.75,
    // where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    StreamPass& pass = Pass();
    ShaderProgram& shader = pass.Begin();
    shader.Set("uScreen", Vector2{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
    shader.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);

    Batcher batch(pass.Quads());
    for (const UICanvas* canvas : canvases) DrawTree(canvas->GetGameObject(), canvas->ScaleFactor(), batch);
    // The quads of the last texture are still waiting, as no further change of texture pushes them
    // out.
    batch.Flush();
    StreamVertexArray::Unbind();
}

void UIRenderer::ReleaseGpu() { Pass().Release(); }

}  // namespace Engine
