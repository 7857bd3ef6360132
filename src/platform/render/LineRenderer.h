#pragma once
// A band through a list of points (two for a beam), turned to face the camera, drawn with its
// material blended over the scene. The texture runs along the band: u from 0 at the first point to
// 1 at the last, times the material's texture scale plus its offset (move the offset each frame
// to scroll it, or set textureScrollSpeed to have Update move this line's own copy).
#include <vector>

#include "platform/render/RenderComponent.h"

namespace ew {

class LineRenderer : public RenderComponent {
public:
    LineRenderer();

    std::vector<Vec3> positions{{0, 0, 0}, {0, 0, 1}};
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};
    bool useWorldSpace = true;     // false: the points are in the object's local space
    float textureScrollSpeed = 0;  // texture widths per second, towards the last point

    static void DescribeFields(FieldList<LineRenderer>& f);
    void Update() override;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count) { positions.resize(count < 0 ? 0 : static_cast<std::size_t>(count)); }
    // Throws std::out_of_range for an index outside the list.
    void SetPosition(int index, const Vec3& position) {
        positions.at(static_cast<std::size_t>(index)) = position;
    }
    Vec3 GetPosition(int index) const { return positions.at(static_cast<std::size_t>(index)); }
    // The points in world space.
    std::vector<Vec3> WorldPositions() const;
};

}  // namespace ew
