/*
 * Lays finished pictures out as a labelled grid, and renders a triangle list from one fixed
 * viewing direction. The sheet is measured before its canvas is made, then painted back to front:
 * background, title, then for each tile its card, picture and name. The model render projects the
 * vertices onto the view's own axes, builds a camera that fits them and hands both to the
 * rasteriser.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>

namespace ew::assetgen {

Canvas ContactSheet(const std::vector<SheetTile>& tiles, int columns, const PictureFont& font,
                    const std::string& title) {
    // Tiles share one cell size, the largest width and the largest height found, which may come
    // from different pictures.
    int cellW = 64, cellH = 64;
    for (const SheetTile& t : tiles)
        cellW = std::max(cellW, t.picture.width()), cellH = std::max(cellH, t.picture.height());
    const int gap = 12, label = 30, head = 60;
    // Rounds up, so 7 tiles in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (static_cast<int>(tiles.size()) + columns - 1) / std::max(1, columns);
    const int width = columns * (cellW + gap) + gap;
    const int height = head + rows * (cellH + label + gap) + gap;
    Canvas sheet(width, height);
    const Vec4 ink{0.18f, 0.13f, 0.22f, 1};
    sheet.Fill(Shape::Box({0, 0}, {static_cast<float>(width), static_cast<float>(height)}),
               Paint::Solid({0.95f, 0.93f, 0.88f, 1}));
    font.DrawCentred(sheet, title, {static_cast<float>(width) * 0.5f, static_cast<float>(head) * 0.5f}, 34,
                     Paint::Solid(ink), ink, 0);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        const float x = static_cast<float>(gap + col * (cellW + gap));
        const float y = static_cast<float>(head + row * (cellH + label + gap));
        sheet.Fill(
            Shape::Box({x, y}, {x + static_cast<float>(cellW), y + static_cast<float>(cellH + label)}, 10),
            Paint::Solid({1, 1, 1, 1}));
        const Canvas& p = tiles[i].picture;
        const int left = (cellW - p.width()) / 2;  // whole pixels, so the picture stays sharp
        // Shorter pictures stand on the bottom of their cell, directly above the name, so a row
        // shares one baseline.
        sheet.Draw(p, {x + static_cast<float>(left), y + static_cast<float>(cellH - p.height())});
        font.DrawCentred(sheet, tiles[i].name,
                         {x + static_cast<float>(cellW) * 0.5f,
                          y + static_cast<float>(cellH) + static_cast<float>(label) * 0.5f},
                         20, Paint::Solid(ink), ink, 0);
    }
    return sheet;
}

Canvas RenderModelPicture(const std::vector<RasterTriangle>& triangles, const RasterOptions& options) {
    const Vec3 view = glm::normalize(Vec3(0.55f, 0.45f, 0.8f));  // from the model towards the eye
    const Vec3 forward = -view;
    const Vec3 right = glm::normalize(glm::cross(forward, Vec3(0, 1, 0)));
    const Vec3 up = glm::cross(right, forward);
    Vec2 lo(1e9f), hi(-1e9f);
    float near = 1e9f;
    for (const RasterTriangle& t : triangles)
        for (const Vec3& p : {t.a, t.b, t.c}) {
            const Vec2 q(glm::dot(p, right), glm::dot(p, up));
            lo = glm::min(lo, q), hi = glm::max(hi, q);
            near = std::min(near, glm::dot(p, forward));
        }
    // With no triangles the bounds would stay inverted at 1e9 and -1e9.
    if (triangles.empty()) lo = hi = Vec2(0), near = 0;
    const Vec2 mid = (lo + hi) * 0.5f;
    RasterCamera camera;
    // The three axes are perpendicular unit vectors, so summing them scaled by these coordinates
    // gives the world position, at the depth of the nearest vertex.
    camera.target = right * mid.x + up * mid.y + forward * near;
    camera.eye = camera.target - forward * 10.0f;
    const float aspect = static_cast<float>(options.width) / static_cast<float>(options.height);
    // A wide model needs more height to fit: 4 wide by 2 high at aspect 1 takes max(1, 2) * 1.08 =
    // 2.16. The 0.01 keeps the view from collapsing to zero.
    camera.halfHeight = std::max({(hi.y - lo.y) * 0.5f, (hi.x - lo.x) * 0.5f / aspect, 0.01f}) * 1.08f;
    return Rasteriser(options).Render(triangles, camera);
}

}  // namespace ew::assetgen
