/*
 * Computes a small RGBA image pixel by pixel: the chosen kind turns the pixel's place into a grey
 * value and an alpha between 0 and 1, which are then rounded to bytes. Each call makes a new
 * image; Renderer::BuiltinTexture keeps one per kind to share.
 */
#include "platform/render/ProceduralTexture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ew {

ImagePtr MakeProceduralTexture(ProceduralTexture kind) {
    if (kind == ProceduralTexture::None) return nullptr;
    constexpr int kSize = 64;
    auto image = std::make_shared<Image>();
    image->width = image->height = kSize;
    image->rgba.resize(static_cast<std::size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            std::uint8_t* p = image->Pixel(x, y);
            const float u = (static_cast<float>(x) + 0.5f) / kSize,
                        v = (static_cast<float>(y) + 0.5f) / kSize;
            float value = 1, alpha = 1;
            switch (kind) {
                case ProceduralTexture::Checker:
                    // Integer division finds the square: x = 8, y = 0 is square (1, 0), an odd
                    // sum, so 0.6 and byte 153.
                    value = ((x / 8 + y / 8) % 2 == 0) ? 1.0f : 0.6f;
                    break;
                case ProceduralTexture::Stripes: {
                    // Two whole sine periods across u, so the left and right edges join when the
                    // texture repeats.
                    const float band = 0.5f + 0.5f * std::sin(u * 2 * std::numbers::pi_v<float> * 2);
                    const float core = 1 - std::abs(v - 0.5f) * 2;
                    value = std::clamp(0.35f + 0.65f * band * core + 0.4f * core * core, 0.0f, 1.0f);
                    break;
                }
                case ProceduralTexture::SoftDisc: {
                    const float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
                    // Corners have r above 1 and clamp to 0; r = 0.5 ends up as 0.25 after
                    // squaring.
                    alpha = std::clamp(1 - r, 0.0f, 1.0f);
                    alpha *= alpha;
                    break;
                }
                case ProceduralTexture::None:
                    break;
            }
            const auto byte = [](float f) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255));
            };
            p[0] = p[1] = p[2] = byte(value);
            p[3] = byte(alpha);
        }
    }
    return image;
}

}  // namespace ew
