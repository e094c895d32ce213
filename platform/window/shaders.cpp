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

const char* kLitVertex = R"(
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
out vec4 vLightPos;
flat out int vLights;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  // Right for rotations and for the axis-aligned faces of scaled boxes, which is most of a city.
  vNormal = mat3(model) * aNormal;
  vUv = aUv;
  vColor = aColor;
  vEmission = aEmission.rgb;
  vLights = int(aEmission.a + 0.5);  // the point lights that reach this thing (see the renderer)
  vLightPos = uLightViewProj * world;
  gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
in vec4 vLightPos;
flat in int vLights;  // bit 0: any; bits 1-2: count - 1; then two bits per light index
out vec4 fragColor;
uniform vec3 uSunDir;      // the way the sunlight travels
uniform vec3 uSunColor;    // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uCameraPos;
uniform int uPointCount;
uniform vec4 uPointPos[4];    // xyz position, w range (kMaxPointLights)
uniform vec3 uPointColor[4];  // colour times intensity
uniform int uUseTexture;
uniform sampler2D uTexture;
uniform int uShadowOn;
uniform highp sampler2D uShadowMap;
uniform float uShadowTexel;

float SunVisibility(vec3 n) {
  if (uShadowOn == 0) return 1.0;
  vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = max(0.004 * (1.0 - dot(n, -uSunDir)), 0.0015);
  float lit = 0.0;
  for (int i = 0; i < 4; ++i) {
    vec2 o = vec2(float(i / 2) - 0.5, float(i - (i / 2) * 2) - 0.5) * uShadowTexel;
    lit += (p.z - bias > texture(uShadowMap, p.xy + o).r) ? 0.0 : 1.0;
  }
  return lit * 0.25;
}

void main() {
  vec4 base = vColor;
  if (uUseTexture != 0) base *= texture(uTexture, vUv);
  vec3 n = normalize(vNormal);
  vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDir), 0.0) * SunVisibility(n);
  int count = (vLights & 1) == 0 ? 0 : ((vLights >> 1) & 3) + 1;
  for (int j = 0; j < count; ++j) {
    int i = (vLights >> (3 + 2 * j)) & 3;
    vec3 d = uPointPos[i].xyz - vWorld;
    float dist = length(d);
    float fall = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
    light += uPointColor[i] * fall * fall * max(dot(n, d / max(dist, 0.001)), 0.0);
  }
  vec3 colour = base.rgb * light + vEmission;
  float fog = 1.0 - exp(-uFogDensity * length(vWorld - uCameraPos));
  fragColor = vec4(mix(colour, uFogColor, clamp(fog, 0.0, 1.0)), base.a);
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

}  // namespace

std::string ShaderSource(ShaderProgramKind kind, bool vertex, bool es) {
  std::string text = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
  bool lit = kind == ShaderProgramKind::Lit;
  if (vertex) return text + kInstanceInputs + (lit ? kLitVertex : kDepthVertex);
  return text + (lit ? kLitFragment : kDepthFragment);
}

}  // namespace ll
