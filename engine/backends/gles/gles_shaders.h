// The GLSL ES 3.00 sources of the 3D pass. One program serves every material; the
// material uniform picks the path (0 lit, 1 water, 2 glow) and uPick turns it into
// the object-id pass.
#pragma once

namespace eng::gles {

inline constexpr const char* kSceneVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
uniform int uMaterial;
uniform float uTime;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 normal = transpose(inverse(mat3(model))) * aNormal;
    if (uMaterial == 1) {
        float a = world.x * 0.11 + uTime * 1.1;
        float b = world.z * 0.17 + uTime * 0.8;
        float c = (world.x + world.z) * 0.05 + uTime * 0.5;
        world.y += 0.45 * sin(a) + 0.3 * sin(b) + 0.6 * sin(c);
        normal = vec3(-0.45 * 0.11 * cos(a) - 0.03 * cos(c), 1.0, -0.3 * 0.17 * cos(b) - 0.03 * cos(c));
    }
    vWorld = world.xyz;
    vNormal = normal;
    vColor = iColor;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kSceneFragmentShader = R"(#version 300 es
precision highp float;
precision highp int;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform int uMaterial;
uniform bool uPick;
uniform bool uUnderwater;
uniform vec3 uEye;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uWaterLevel;
uniform float uTime;
out vec4 fragColor;
void main() {
    if (uPick) {
        fragColor = vColor;
        return;
    }
    vec3 toEye = uEye - vWorld;
    float dist = length(toEye);
    vec3 v = toEye / max(dist, 1e-4);
    vec3 n = normalize(vNormal);
    if (dot(n, v) < 0.0) n = -n;
    float fd = dist * uFogDensity;
    float fog = exp(-fd * fd);
    vec3 color;
    float alpha = vColor.a;
    if (uMaterial == 2) {
        color = vColor.rgb;
        alpha *= mix(0.3, 1.0, fog);
        fragColor = vec4(mix(uFogColor, color, max(fog, 0.4)), alpha);
        return;
    } else if (uMaterial == 1) {
        if (uUnderwater) {
            // From below: the bright sky through the surface, darker at grazing angles.
            float up = clamp(abs(v.y), 0.0, 1.0);
            color = mix(vColor.rgb * 0.5 + vec3(0.0, 0.15, 0.2), vec3(0.75, 0.95, 1.0), pow(up, 1.5));
            alpha = mix(0.95, 0.55, up);
        } else {
            vec3 h = normalize(uSunDir + v);
            float spec = pow(max(dot(n, h), 0.0), 60.0);
            float fresnel = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 3.0);
            color = mix(vColor.rgb * 0.45, vec3(0.6, 0.78, 0.9), fresnel) + uSunColor * spec;
            alpha = mix(0.7, 0.95, fresnel);
        }
    } else {
        float diffuse = max(dot(n, uSunDir), 0.0);
        vec3 h = normalize(uSunDir + v);
        float spec = 0.15 * pow(max(dot(n, h), 0.0), 24.0);
        color = vColor.rgb * (uAmbient + uSunColor * diffuse) + uSunColor * spec;
        if (uUnderwater) {
            // Rippling light from the surface on everything that faces up.
            float caustic = sin(vWorld.x * 0.9 + uTime * 1.7) * sin(vWorld.z * 0.8 - uTime * 1.3);
            color += 0.08 * max(n.y, 0.0) * caustic * uSunColor;
        }
    }
    fragColor = vec4(mix(uFogColor, color, fog), alpha);
}
)";

}  // namespace eng::gles
