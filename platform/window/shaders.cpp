// The renderer's shaders. Only what GLSL ES 3.00 also accepts: explicit attribute locations,
// precision qualifiers, no fixed-function leftovers.
#include "platform/window/shaders.h"

namespace ll {

namespace {

const char* kInstanceInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aEmission;
uniform mat4 uViewProj;
)";

// The sun is lit per vertex: exact on the flat faces most of a city is made of, and it leaves the
// pixels only the shadow lookup and the fog. Things within reach of a lamp light per pixel.
const char* kLitVertex = R"(
uniform mat4 uLightViewProj;
uniform vec3 uSunDir;       // the way the sunlight travels
uniform vec3 uSunColor;     // colour times intensity
uniform vec4 uDepthRow;     // world position to distance in front of the camera
uniform float uFogPerMetre;  // the fog rises linearly with distance, so it interpolates exactly
flat out vec4 vColor;
flat out vec3 vEmission;
out vec3 vSun;              // the sunlight the surface takes, before shadows
out float vFog;             // the fog's share, before its cap
#ifdef LAMPS
out vec3 vWorld;
out vec3 vNormal;
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef SHADOWED
out vec3 vLightPos;
#endif
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Right for rotations and for the axis-aligned faces of scaled boxes, which is most of a city.
  vec3 n = normalize(mat3(model) * aNormal);
  float facing = dot(n, -uSunDir);
  vSun = uSunColor * max(facing, 0.0);
  vFog = uFogPerMetre * dot(uDepthRow, world);
  vColor = aColor;
  vEmission = aEmission.rgb;
#ifdef LAMPS
  vWorld = world.xyz;
  vNormal = n;
#endif
#ifdef TEXTURED
  vUv = aUv;
#endif
#ifdef SHADOWED
  // The sun's view is orthographic: no division, and straight into the map's 0..1 range, less a
  // bias that grows as the surface turns from the sun.
  vLightPos = (uLightViewProj * world).xyz * 0.5 + 0.5;
  vLightPos.z -= max(0.004 * (1.0 - facing), 0.0015);
#endif
  gl_Position = uViewProj * world;
}
)";

// A software rasteriser runs both sides of a branch, so what a draw does not need is left out of
// its program (see LitFeatures) rather than skipped by a uniform.
const char* kLitFragment = R"(
flat in vec4 vColor;
flat in vec3 vEmission;
in vec3 vSun;
in float vFog;
#ifdef LAMPS
in vec3 vWorld;
in vec3 vNormal;
uniform int uPointCount;
uniform vec4 uPointPos[4];    // xyz position, w range (kMaxPointLights)
uniform vec3 uPointColor[4];  // colour times intensity
// A spot light's cone: the light reaches a point in full where dot(direction to the point, xyz) + w
// is 1 or more, and not at all where it is 0 or less; a point light has xyz 0 and w 1.
uniform vec4 uPointSpot[4];
#endif
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef SHADOWED
in vec3 vLightPos;
uniform highp sampler2DShadow uShadowMap;
#endif
out vec4 fragColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
const float kMostFog = 0.9;  // the far city stays faintly visible
const float kLampWrap = 0.5;

void main() {
  vec4 base = vColor;
#ifdef TEXTURED
  base *= texture(uTexture, vUv);
#endif
#ifdef SHADOWED
  // One lookup compares the four nearest texels and blends them: soft edges for one fetch. Beyond
  // the map's square (its clear border) or depth (1 after the clamp) a point is lit.
  vec3 light = uAmbient + vSun * texture(uShadowMap, clamp(vLightPos, 0.0, 1.0));
#else
  vec3 light = uAmbient + vSun;
#endif
#ifdef LAMPS
  vec3 n = normalize(vNormal);
  for (int i = 0; i < uPointCount; ++i) {
    vec3 d = uPointPos[i].xyz - vWorld;
    float dist = length(d);
    vec3 l = d / max(dist, 0.001);
    // Near full strength over most of the reach, fading smoothly to none at its end.
    float reach = dist / uPointPos[i].w;
    float fall = clamp(1.0 - reach * reach, 0.0, 1.0);
    float cone = clamp(dot(-l, uPointSpot[i].xyz) + uPointSpot[i].w, 0.0, 1.0);
    // Wrapped a little round the surface: a headlight's grazing beam still shows on the road.
    light += uPointColor[i] * (fall * fall * cone) * max((dot(n, l) + kLampWrap) / (1.0 + kLampWrap), 0.0);
  }
#endif
  vec3 colour = base.rgb * light + vEmission;
  fragColor = vec4(mix(colour, uFogColor, clamp(vFog, 0.0, kMostFog)), base.a);
}
)";

const char* kDepthVertex = R"(
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  gl_Position = uViewProj * model * vec4(aPosition, 1.0);
}
)";

const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// One triangle over the whole window, from the vertex index alone (no vertex buffer).
const char* kPresentVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kPresentFragment = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uPicture;
void main() {
  fragColor = texture(uPicture, vUv);
#ifdef OVERLAID
  fragColor = Overlaid(fragColor);
#endif
}
)";

// The interface's kept picture over a pixel of the screen picture, as blending it on would: its
// colours are already weighted by their cover.
const char* kOverlaid = R"(
#define OVERLAID
uniform sampler2D uInterface;
vec4 Overlaid(vec4 scene) {
  vec4 ui = texelFetch(uInterface, ivec2(gl_FragCoord.xy), 0);
  return vec4(ui.rgb + scene.rgb * (1.0 - ui.a), scene.a);
}
)";

// The picture has the window's size: each pixel averages its own samples.
const char* kPresentMultisampledFragment = R"(
out vec4 fragColor;
uniform highp sampler2DMS uPicture;
uniform int uSamples;
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec4 sum = vec4(0.0);
  for (int i = 0; i < uSamples; ++i) sum += texelFetch(uPicture, p, i);
  fragColor = sum / float(uSamples);
}
)";

// One bilinear fetch, its blend between each pair of texels pulled towards the nearer one along a
// smooth step: edges come out crisper than plain bilinear's, with no blocks and no ringing, for
// the cost of a copy (a software rasteriser pays per fetch at the window's full size).
const char* kUpscaleFragment = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uPicture;
uniform vec2 uSize;  // the picture's size in texels
void main() {
  vec2 p = vUv * uSize;
  vec2 c = floor(p - 0.5) + 0.5;
  vec2 f = p - c;
  f = f * f * (3.0 - 2.0 * f);
  fragColor = vec4(texture(uPicture, (c + f) / uSize).rgb, 1.0);
#ifdef OVERLAID
  fragColor = Overlaid(fragColor);
#endif
}
)";

// Boxes given by their corners in clip space; each pixel takes the kept picture's own pixel.
const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aCorner;
void main() { gl_Position = vec4(aCorner, 0.0, 1.0); }
)";

const char* kOverlayFragment = R"(
out vec4 fragColor;
uniform sampler2D uPicture;
void main() { fragColor = texelFetch(uPicture, ivec2(gl_FragCoord.xy), 0); }
)";

}  // namespace

std::string ShaderSource(ShaderProgramKind kind, bool vertex, bool es, int litFeatures) {
  std::string text = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
  bool lit = kind == ShaderProgramKind::Lit;
  if (lit && (litFeatures & kLitTextured)) text += "#define TEXTURED\n";
  if (lit && (litFeatures & kLitShadowed)) text += "#define SHADOWED\n";
  if (lit && (litFeatures & kLitLamps)) text += "#define LAMPS\n";
  switch (kind) {
    case ShaderProgramKind::Lit: return text + (vertex ? std::string(kInstanceInputs) + kLitVertex : kLitFragment);
    case ShaderProgramKind::ShadowDepth:
      return text + (vertex ? std::string(kInstanceInputs) + kDepthVertex : kDepthFragment);
    case ShaderProgramKind::Present: return text + (vertex ? kPresentVertex : kPresentFragment);
    case ShaderProgramKind::PresentMultisampled: return text + (vertex ? kPresentVertex : kPresentMultisampledFragment);
    case ShaderProgramKind::Upscale: return text + (vertex ? kPresentVertex : kUpscaleFragment);
    case ShaderProgramKind::Overlay: return text + (vertex ? kOverlayVertex : kOverlayFragment);
    case ShaderProgramKind::PresentOverlaid:
      return text + (vertex ? kPresentVertex : kOverlaid + std::string(kPresentFragment));
    case ShaderProgramKind::UpscaleOverlaid:
      return text + (vertex ? kPresentVertex : kOverlaid + std::string(kUpscaleFragment));
  }
  return text;
}

}  // namespace ll
