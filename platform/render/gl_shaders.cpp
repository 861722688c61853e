// The GLSL 3.30 sources of the GL back-end.
#include "platform/render/gl_program.h"

namespace bolt::render::shaders {

// Lit, fogged, instanced primitives: the instance gives the model matrix, the colour, and
// emission with glossiness.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmissionGloss;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vEmissionGloss;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  // Instance matrices are translation * rotation * scale, never sheared, so the normal matrix
  // R * S^-1 is mat3(model) * S^-2: no per-vertex inverse.
  vec3 scale2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
  vNormal = mat3(model) * (aNormal / max(scale2, vec3(1e-12)));
  vColor = iColor;
  vEmissionGloss = iEmissionGloss;
  gl_Position = uViewProjection * world;
}
)";

// Lights one fragment with a single sun (Blinn-Phong) plus ambient. vNormal arrives unnormalised,
// and uSunDirection points the way light travels, hence the negation; it must not be zero. The
// highlight exponent is 2^(1 + 10 * gloss): 64 at gloss 0.5, 2048 at gloss 1. The diffuse test
// keeps highlights off faces turned away from the sun. Emission is added before fog, so distance
// hides glowing surfaces too, while alpha is left alone. With a fog range of 10 to 60, a point 35
// away is half fog; the 1e-4 floor avoids dividing by zero when both ends are equal.
const char* const kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vEmissionGloss;
uniform vec3 uEye;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 oColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 toLight = -normalize(uSunDirection);
  float diffuse = max(dot(n, toLight), 0.0);
  vec3 toEye = normalize(uEye - vWorld);
  float gloss = clamp(vEmissionGloss.w, 0.0, 1.0);
  float shininess = exp2(1.0 + gloss * 10.0);
  float specular = diffuse > 0.0 ? gloss * pow(max(dot(n, normalize(toLight + toEye)), 0.0), shininess) : 0.0;
  vec3 c = vColor.rgb * (uAmbient + uSunColor * diffuse) + uSunColor * specular * 0.5 + vEmissionGloss.rgb;
  if (uFog != 0) {
    float f = clamp((length(uEye - vWorld) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
    c = mix(c, uFogColor, f);
  }
  oColor = vec4(c, vColor.a);
}
)";

// A full-screen triangle; the fragment's view direction picks the sky gradient.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel onto the near and far planes and takes the direction between them; each
// point needs its own divide by w first. Both gradients start at uHorizon when dir.y is 0, so
// there is no seam. Exponents below 1 make the colour leave the horizon quickly: at dir.y 0.1 the
// sky is already 25% mixed in, and at -0.1 the ground is 40%. The lower half negates dir.y because
// pow is undefined for a negative base.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 oColor;
void main() {
  vec4 nearP = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 farP = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(farP.xyz / farP.w - nearP.xyz / nearP.w);
  vec3 c = dir.y >= 0.0 ? mix(uHorizon, uSky, pow(dir.y, 0.6)) : mix(uHorizon, uGround, pow(-dir.y, 0.4));
  oColor = vec4(c, 1.0);
}
)";

// Camera-facing soft discs, one instance per particle.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec3 world = iPositionSize.xyz + (aCorner.x * uRight + aCorner.y * uUp) * iPositionSize.w;
  vCorner = aCorner;
  vColor = iColor;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Full strength out to 0.3 from the centre, then a smooth fade to nothing at 0.5, so at 0.4 the
// alpha is halved. Fragments below 0.004, about one step of an 8-bit channel, are discarded and so
// write neither colour nor depth.
const char* const kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 oColor;
void main() {
  float a = vColor.a * (1.0 - smoothstep(0.3, 0.5, length(vCorner)));
  if (a < 0.004) discard;
  oColor = vec4(vColor.rgb, a);
}
)";

// Line points are already in world space, so there is no model matrix to apply.
const char* const kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * vec4(aPosition, 1.0); }
)";

// The colour is a uniform, so lines of different colours cannot share one draw call.
const char* const kLineFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = uColor; }
)";

// A textured quad in the world (world-space text): centre, two half axes, a tint.
const char* const kQuadVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
uniform mat4 uViewProjection;
uniform vec3 uCentre;
uniform vec3 uAxisX;
uniform vec3 uAxisY;
out vec2 vUv;
void main() {
  vUv = vec2(aCorner.x + 0.5, 0.5 - aCorner.y);
  gl_Position = uViewProjection * vec4(uCentre + aCorner.x * uAxisX + aCorner.y * uAxisY, 1.0);
}
)";

// Texture and tint multiply in both colour and alpha, and the colour is not premultiplied by
// alpha: a texel alpha of 0.5 under a tint alpha of 0.5 gives 0.25. Nearly clear texels are
// discarded so the quad's empty parts leave no depth behind.
const char* const kQuadFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 oColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (t.a * uColor.a < 0.004) discard;
  oColor = vec4(t.rgb * uColor.rgb, t.a * uColor.a);
}
)";

// Screen-space quads in pixels (origin top-left), textured and tinted, with image fills:
// aFill = (method, amount, origin, clockwise); aLocal is the point's place in its rectangle.
const char* const k2dVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aFill;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vFill;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vFill = aFill;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Methods 1 and 2 cut along x or y, keeping the part within amount of the origin's edge; method 3
// keeps a pie slice, and other values draw the whole quad. Adding 0.5 before int() rounds the
// float codes. The slice starts at the bottom, right, top or left for origins 0, 1, 2 and others,
// with vLocal.y taken as growing downwards. From the top, clockwise, a point due right has swept a
// quarter turn, so amount 0.25 just reaches it. The test for amount <= 0 is needed because the
// starting ray itself has swept 0.
const char* const k2dFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vFill;
uniform sampler2D uTexture;
out vec4 oColor;
const float kTau = 6.28318530718;
void main() {
  int method = int(vFill.x + 0.5);
  float amount = vFill.y;
  int origin = int(vFill.z + 0.5);
  if (method == 1) {
    float t = origin == 0 ? vLocal.x : 1.0 - vLocal.x;
    if (t > amount) discard;
  } else if (method == 2) {
    float t = origin == 0 ? 1.0 - vLocal.y : vLocal.y;
    if (t > amount) discard;
  } else if (method == 3) {
    vec2 d = vec2(vLocal.x - 0.5, 0.5 - vLocal.y);
    float start = origin == 0 ? -0.25 * kTau : origin == 1 ? 0.0 : origin == 2 ? 0.25 * kTau : 0.5 * kTau;
    float a = atan(d.y, d.x);
    float swept = vFill.w > 0.5 ? start - a : a - start;
    swept = mod(swept, kTau);
    if (amount <= 0.0 || swept > amount * kTau) discard;
  }
  oColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace bolt::render::shaders
