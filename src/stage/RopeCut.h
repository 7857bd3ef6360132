#pragma once
// Cuts the rope of its object where the player taps or swipes across it on the screen, only while
// the Classic state is Play. A press is a horizontal cut a tenth of the screen wide centred on the
// pointer; a release further than that from a press made in Play also cuts along the line between
// them (a swipe). Each segment whose two particles, projected through the main camera, give a screen
// segment that meets the cut is torn; with at least one torn, the attachment (if still there) is
// removed, the held object's body (if any) may fall and swing in the stage plane (z position and
// rotation about x and y frozen, all else free) and the rope rebuilds its links once. No work is
// done on frames without a press or a release.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/rope/Rope.h"
#include "platform/rope/RopeAttachment.h"

namespace ew {

class GameManager;

class RopeCut : public Component {
public:
    Handle<Camera> cam;
    Handle<Rope> rope;
    Vec2 cutStartPosition{0, 0};
    Handle<GameManager> gameManager;
    int screenWidth = 0;
    Handle<RopeAttachment> attachment;
    Handle<GameObject> targetObj;

    static void DescribeFields(FieldList<RopeCut>& f) {
        f.Field("attachment", &RopeCut::attachment).Field("targetObj", &RopeCut::targetObj);
    }

    // Where segment A–B meets segment C–D: A + r (B − A) = C + s (D − C). Without an intersection
    // (parallel segments, A on the line C–D, or r or s outside [0, 1]) `hit` is false; r and s are
    // −1 when the lines do not cross at one point.
    struct Intersection {
        bool hit = false;
        float r = -1;
        float s = -1;
    };
    static Intersection SegmentSegmentIntersection(Vec2 a, Vec2 b, Vec2 c, Vec2 d);

    // Tears every segment whose screen segment meets the cut from `from` to `to` (screen pixels);
    // the number torn.
    int ScreenSpaceCut(Vec2 from, Vec2 to);

    void Start() override;
    void Update() override;

private:
    bool pressInPlay_ = false;
};

}  // namespace ew
