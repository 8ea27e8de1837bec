// The GLSL ES 3.00 sources of the 3D pass. One source serves every material: the
// renderer compiles it once per material with MATERIAL defined (kLit, kWater, kGlow,
// kPick, kWaterBelow), so no program carries the branches of another (a software
// rasteriser runs both sides of a branch). Lit and glow parts are lit and fogged per
// vertex (the software rasteriser of desktops without a GPU pays per pixel); the water
// seen from above keeps its highlights and fresnel per pixel; seen from below
// (kWaterBelow) it has neither, so its colour and fog are per vertex too; the ripples
// of light on the lit parts are per pixel from phases interpolated exactly.
#pragma once

namespace eng::gles {

// Kept apart from the sources because GLSL ES accepts the version directive only at the very start
// of the text, while both raw strings below open with a newline and need MATERIAL defined ahead of
// them. A shader is therefore joined in the order version, MATERIAL define, source. The define may
// name kLit or the like before the source gives it a number, since macros expand only where #if
// reads them; leaving MATERIAL out is an error in GLSL ES, not a zero. Both stages need the same
// version to link.
inline constexpr const char* kSceneShaderVersion = "#version 300 es\n";

// The swing packs role and phase into aSwing.w, so a phase must stay in 0 to 8, which holds a full
// turn: 34 gives role 4 and phase 2. Role 0 zeroes every angle, so the vertex stays put. The pick
// variant skips the paint, which would alter the colour that marks the instance. uSunDir must come
// normalised, as diffuse uses it as is. Water 50 deep seen straight down keeps exp(-0.8), about
// 0.45, of the seabed's colour; the 0.25 floor caps the slanted path at four times the depth. The
// factor 0.15915494 is 1 / (2 pi), radians to turns for the fragment stage's fract.
inline constexpr const char* kSceneVertexShader = R"(
#define kLit 0
#define kWater 1
#define kGlow 2
#define kPick 3
#define kWaterBelow 4
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColorIn;
// A joined model's paint per vertex (engine/render/mesh.h): alpha 1 shades the
// instance's colour by rgb, alpha 0 puts rgb in its place. Other meshes are white.
layout(location = 7) in vec4 aPaint;
// A joined model's parts swing as they would drawn one by one (engine/render/model_join.h,
// swingVertex is the same sum): per vertex the pivot its part turns about and its role
// times 8 plus its phase; per instance the beat's phase and amplitude and the jaw's
// opening. Other meshes have no role, and stay.
layout(location = 8) in vec4 aSwing;
layout(location = 9) in vec4 iSwing;
uniform mat4 uViewProj;
uniform float uTime;
uniform vec3 uEye;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform bool uUnderwater;
uniform float uWaterLevel;
uniform vec3 uWaterColor;
out vec4 vColor;
#if MATERIAL == kLit
out vec2 vRipple;  // phases of the two ripple waves, in turns
out float vRippleGain;
#elif MATERIAL == kWater
out vec3 vWorld;
out vec3 vNormal;
#endif
mat3 turnX(float a) {
    float c = cos(a), s = sin(a);
    return mat3(1.0, 0.0, 0.0, 0.0, c, s, 0.0, -s, c);
}
mat3 turnY(float a) {
    float c = cos(a), s = sin(a);
    return mat3(c, 0.0, -s, 0.0, 1.0, 0.0, s, 0.0, c);
}
mat3 turnZ(float a) {
    float c = cos(a), s = sin(a);
    return mat3(c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0);
}
void main() {
    // Roles: 1 tail (about y), 2 flukes (about x), 3 jaw, 4 limb, 5 weed.
    float role = floor(aSwing.w / 8.0);
    float phase = aSwing.w - 8.0 * role;
    float wave = iSwing.y * sin(iSwing.x + phase);
    float aboutX = (float(role == 2.0) + 1.2 * float(role == 4.0)) * wave + float(role == 3.0) * iSwing.z +
                   float(role == 5.0) * 0.1 * cos(0.4 * iSwing.x + phase);
    float aboutY = float(role == 1.0) * wave;
    float aboutZ = float(role == 5.0) * 0.15 * sin(0.5 * iSwing.x + phase);
    mat3 turn = turnZ(aboutZ) * turnY(aboutY) * turnX(aboutX);
    vec3 position = aSwing.xyz + turn * (aPosition - aSwing.xyz);
#if MATERIAL == kPick
    vec4 iColor = iColorIn;
#else
    vec4 iColor = vec4(aPaint.a > 0.5 ? iColorIn.rgb * aPaint.rgb : aPaint.rgb, iColorIn.a);
#endif
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(position, 1.0);
#if MATERIAL == kPick
    vColor = iColor;
#else
    // The cofactor matrix: the inverse transpose up to scale and sign; the normal is
    // normalised and turned to face the eye below.
    vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
    vec3 normal = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1)) * (turn * aNormal);
#if MATERIAL == kWater || MATERIAL == kWaterBelow
    float a = world.x * 0.11 + uTime * 1.1;
    float b = world.z * 0.17 + uTime * 0.8;
    float c = (world.x + world.z) * 0.05 + uTime * 0.5;
    world.y += 0.45 * sin(a) + 0.3 * sin(b) + 0.6 * sin(c);
#if MATERIAL == kWater
    normal = vec3(-0.45 * 0.11 * cos(a) - 0.03 * cos(c), 1.0, -0.3 * 0.17 * cos(b) - 0.03 * cos(c));
    vWorld = world.xyz;
    vNormal = normal;
    vColor = iColor;
#else
    // From below: the bright sky through the surface, darker at grazing angles.
    vec3 toEye = uEye - world.xyz;
    float dist = length(toEye);
    float fd = dist * uFogDensity;
    float up = clamp(abs(toEye.y) / max(dist, 1e-4), 0.0, 1.0);
    vec3 color = mix(iColor.rgb * 0.5 + vec3(0.0, 0.15, 0.2), vec3(0.75, 0.95, 1.0), up * sqrt(up));
    vColor = vec4(mix(uFogColor, color, exp(-fd * fd)), mix(0.95, 0.55, up));
#endif
#else
    vec3 toEye = uEye - world.xyz;
    float dist = length(toEye);
    float fd = dist * uFogDensity;
    float fog = exp(-fd * fd);
#if MATERIAL == kGlow
    vColor = vec4(mix(uFogColor, iColor.rgb, max(fog, 0.4)), iColor.a * mix(0.3, 1.0, fog));
#else
    vec3 v = toEye / max(dist, 1e-4);
    vec3 n = normalize(normal);
    if (dot(n, v) < 0.0) n = -n;
    float diffuse = max(dot(n, uSunDir), 0.0);
    vec3 h = normalize(uSunDir + v);
    float spec = 0.15 * pow(max(dot(n, h), 0.0), 24.0);
    vec3 color = iColor.rgb * (uAmbient + uSunColor * diffuse) + uSunColor * spec;
    // Seen from above the surface, what lies under it is lit by the light that comes
    // down through the water and seen through the water between it and the surface:
    // the deeper, the more of the water's own colour, so hollows sink and rises show.
    float clear = 1.0;
    float below = uWaterLevel - world.y;
    if (!uUnderwater && below > 0.0) {
        clear = exp(-0.016 * below / max(v.y, 0.25));
        color = mix(uWaterColor, color * vec3(0.62, 0.9, 0.95), clear);
    }
    vColor = vec4(mix(uFogColor, color, fog), iColor.a);
    // Rippling light from the surface on everything under it that faces up, fogged and
    // faded like the rest.
    vRipple = vec2(world.x * 0.9 + uTime * 1.7, world.z * 0.8 - uTime * 1.3) * 0.15915494;
    vRippleGain = (uUnderwater ? 0.08 : below > 0.0 ? 0.16 * clear : 0.0) * max(n.y, 0.0) * fog;
#endif
#endif
#endif
    gl_Position = uViewProj * world;
}
)";

// The inputs under each #if must match the vertex stage's outputs for the same MATERIAL in name
// and type, or the program won't link. Fragment shaders have no default float precision, and highp
// also matches the vertex stage's default, which uniforms declared in both, such as uSunColor,
// require. The triangle wave maps phase 0 to -1, 0.25 to 0 and 0.5 to 1; the product of two
// averages zero, so ripples darken as much as they brighten. Cubing the glint narrows the
// sparkles: 0.5 falls to 0.125. Glow, pick and water from below pass vColor through, already
// finished per vertex.
inline constexpr const char* kSceneFragmentShader = R"(
#define kLit 0
#define kWater 1
#define kGlow 2
#define kPick 3
#define kWaterBelow 4
precision highp float;
in vec4 vColor;
#if MATERIAL == kLit
in vec2 vRipple;
in float vRippleGain;
uniform vec3 uSunColor;
#elif MATERIAL == kWater
in vec3 vWorld;
in vec3 vNormal;
uniform vec3 uEye;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uTime;
uniform vec3 uWaterColor;
#endif
out vec4 fragColor;
void main() {
#if MATERIAL == kLit
    // Two crossing triangle waves (-1..1), much cheaper per pixel than sines and as soft
    // at this strength.
    vec2 wave = 1.0 - 4.0 * abs(fract(vRipple) - 0.5);
    fragColor = vec4(vColor.rgb + vRippleGain * wave.x * wave.y * uSunColor, vColor.a);
#elif MATERIAL == kWater
    vec3 toEye = uEye - vWorld;
    float dist = length(toEye);
    vec3 v = toEye / max(dist, 1e-4);
    float fd = dist * uFogDensity;
    float fog = exp(-fd * fd);
    vec3 n = normalize(vNormal);
    if (dot(n, v) < 0.0) n = -n;
    vec3 h = normalize(uSunDir + v);
    // The sun glints off the wave faces in small sharp spots rather than one glare;
    // looking down, the water is clear enough to show the seabed (tinted in its own
    // shading), and it turns into a mirror of the sky towards the horizon.
    // Glints: two crossing triangle waves, finer than the swell, slanted and bent by it,
    // break the highlight up into sparkles.
    vec2 q = vec2(dot(vWorld.xz, vec2(0.93, 0.52)), dot(vWorld.xz, vec2(-0.43, 0.84))) + n.xz * 16.0 +
             uTime * vec2(0.7, -0.5);
    vec2 g = 1.0 - 4.0 * abs(fract(q) - 0.5);
    float glint = max(g.x * g.y, 0.0);
    float spec = pow(max(dot(n, h), 0.0), 90.0) * glint * glint * glint;
    float f = 1.0 - clamp(dot(n, v), 0.0, 1.0);
    float fresnel = f * f * f;
    // At a grazing angle the long way through the water hides what lies under it (the
    // seabed there is all but the water's colour in its own shading, and past its edge
    // there is nothing to see): the surface takes the water's colour and turns opaque.
    // The cameras look down on the shark more steeply than that, so it still shows.
    float deep = smoothstep(0.3, 0.1, v.y);
    vec3 body = mix(vColor.rgb * 0.3, uWaterColor, deep);
    vec3 color = mix(body, vec3(0.5, 0.72, 0.88), fresnel) + uSunColor * (1.4 * spec);
    float alpha = mix(mix(0.3, 0.95, fresnel), 1.0, deep);
    fragColor = vec4(mix(uFogColor, color, fog), min(alpha + 0.5 * spec, 1.0));
#else
    fragColor = vColor;
#endif
}
)";

}  // namespace eng::gles
