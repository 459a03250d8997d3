#pragma once
// GLSL of the lit mesh shader: one directional light with a shadow map, ambient light, linear
// fog toward the background colour. Textures are projected along the dominant axis of the object's
// own normal, as the procedural meshes carry no texture coordinates. Meshes are drawn instanced:
// each instance's model matrix is a vertex attribute (locations 2 to 5). Texturing and shadow
// lookups are compiled in only for the variants that need them: a software rasteriser runs both
// sides of a branch, and sets up and interpolates every varying of every triangle.
#include <string>

namespace Engine::SceneShader {

inline constexpr int kModelAttribute = 2;

inline constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
uniform mat4 uViewProj;
uniform mat4 uWorldToShadow;
// Every variant puts a vertex at the same depth: a partly shadowed receiver is drawn by two.
invariant gl_Position;
out vec3 vWorldPos;
out vec3 vNormal;
#ifdef TEXTURED
out vec3 vLocalPos;
out vec3 vLocalNormal;
#endif
#ifdef SHADOWED
out vec3 vShadowPos;  // the light's projection is orthographic: affine, so exact per vertex
#endif
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    vWorldPos = world.xyz;
    // The inverse transpose up to a scale, which the fragment stage normalises away: the cofactor
    // matrix, three cross products, with the determinant's sign kept for mirrored objects.
    mat3 m = mat3(aModel);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vNormal = (dot(m[0], cofactor[0]) < 0.0 ? -1.0 : 1.0) * (cofactor * aNormal);
#ifdef TEXTURED
    vLocalPos = aPos;
    vLocalNormal = aNormal;
#endif
#ifdef SHADOWED
    vShadowPos = (uWorldToShadow * world).xyz;
#endif
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
uniform vec4 uColor;
#ifdef TEXTURED
in vec3 vLocalPos;
in vec3 vLocalNormal;
uniform sampler2D uTexture;
#endif
uniform vec3 uLightDir;      // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;      // start, end
uniform bool uFog;
uniform float uShadowStrength;
#ifdef SHADOWED
in vec3 vShadowPos;
uniform sampler2DShadow uShadowMap;
#endif
out vec4 fragColor;

float Lit() {
#ifndef SHADOWED
    return 1.0;
#else
    vec3 s = vShadowPos;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    vec2 texel = vec2(1.0 / 1024.0);
    float sum = 0.0;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            sum += texture(uShadowMap, vec3(s.xy + vec2(x, y) * texel, s.z - 0.0015));
    return sum * 0.25;
#endif
}

vec3 Albedo() {
    vec3 base = uColor.rgb;
#ifndef TEXTURED
    return base;
#else
    vec3 a = abs(vLocalNormal);
    vec2 uv = a.y >= a.x && a.y >= a.z ? vLocalPos.xz : (a.x >= a.z ? vLocalPos.zy : vLocalPos.xy);
    return base * texture(uTexture, vec2(uv.x + 0.5, 0.5 - uv.y)).rgb;
#endif
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uLightDir), 0.0);
    float direct = diffuse * (1.0 - uShadowStrength * (1.0 - Lit()));
    vec3 color = Albedo() * (uAmbient + uLightColor * direct);
    if (uFog) {
        float f = clamp((distance(vWorldPos, uCameraPos) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    fragColor = vec4(color, uColor.a);
}
)";

/// One stage of a variant: the version line, the variant's defines, then `body`.
inline std::string Variant(const char* body, bool textured, bool shadowed) {
    return std::string("#version 330 core\n") + (textured ? "#define TEXTURED\n" : "") +
           (shadowed ? "#define SHADOWED\n" : "") + body;
}

// Depth only, for the shadow map.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (aModel * vec4(aPos, 1.0)); }
)";

inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

}  // namespace Engine::SceneShader
