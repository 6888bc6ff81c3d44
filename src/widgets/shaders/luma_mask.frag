#version 440
// Greys out its source: every colour channel becomes the luma of the (unpremultiplied) pixel
// plus a lift, alpha unchanged.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec3 weights;
    float lift;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    vec4 pixel = texture(source, qt_TexCoord0);
    vec3 straight = pixel.a > 0.0 ? pixel.rgb / pixel.a : vec3(0.0);
    float grey = clamp(dot(straight, weights) + lift, 0.0, 1.0);
    fragColor = vec4(vec3(grey) * pixel.a, pixel.a) * qt_Opacity;
}
