/*
 * Pointer presses and releases become cut lines in screen pixels, and ScreenSpaceCut tests them
 * against the rope's segments as the camera shows them. Start gathers the camera, the rope and the
 * screen width that the later steps use. Update remembers where a press began and whether it was
 * made in play, which decides if the release may cut as a swipe.
 */
#include "stage/RopeCut.h"

#include <cmath>
#include <limits>

#include "classic/GameManager.h"
#include "foundation/Tags.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "stage/RopeConst.h"
#include "stage/StageSound.h"

namespace ew {

namespace {

// Half the length of a tap's cut, in screen widths.
constexpr float kTapCutHalfWidth = 0.05f;

}  // namespace

RopeCut::Intersection RopeCut::SegmentSegmentIntersection(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    // Both numerators are divided by the same cross product, which is 0 for parallel lines. With A
    // (0, 0), B (2, 0), C (1, -1), D (1, 1): rn = 2 and den = 4, so r = 0.5, and s = 2 / 4 = 0.5,
    // a hit.
    const float rn = (a.y - c.y) * (d.x - c.x) - (a.x - c.x) * (d.y - c.y);
    const float den = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
    // A lying on the line C–D gives no hit, while B lying on it gives r = 1 and may hit. So where
    // one segment's B is the next one's A, a cut exactly through that point counts for the first
    // of the two.
    if (std::abs(rn) < std::numeric_limits<float>::epsilon() || den == 0) return {};
    Intersection out;
    out.r = rn / den;
    out.s = ((b.x - a.x) * (a.y - c.y) - (b.y - a.y) * (a.x - c.x)) / den;
    out.hit = out.r >= 0 && out.r <= 1 && out.s >= 0 && out.s <= 1;
    return out;
}

void RopeCut::Start() {
    cam = Camera::Main(world());
    rope = gameObject().GetComponent<Rope>();
    if (GameObject* manager = world().FindWithTag(Tag::GameManager))
        gameManager = manager->GetComponent<GameManager>();
    const Input* input = world().GetSystem<Input>();
    screenWidth = input ? input->ScreenWidth() : 0;
    // Without an input system, or before it knows a width, the camera's size stands in.
    if (screenWidth <= 0 && cam) screenWidth = static_cast<int>(cam->ScreenSize().x);
}

void RopeCut::Update() {
    const Input* input = world().GetSystem<Input>();
    if (!input || (!input->GetPointerDown() && !input->GetPointerUp())) return;
    if (!cam) cam = Camera::Main(world());
    const bool play = cam && GameManager::state == GameManager::State::Play;
    const Vec2 at = input->PointerPosition();
    // On a screen 1000 pixels wide half is 50: a press cuts 100 pixels across, and a release must
    // be more than 100 pixels from the press to count as a swipe.
    const float half = kTapCutHalfWidth * static_cast<float>(screenWidth);
    if (input->GetPointerDown()) {
        cutStartPosition = at;
        // The tap that starts play (pressed in Ready) must not cut as a swipe when it lifts.
        pressInPlay_ = play;
        if (play) ScreenSpaceCut({at.x - half, at.y}, {at.x + half, at.y});
    } else if (play && pressInPlay_ && glm::length(at - cutStartPosition) > 2 * half) {
        ScreenSpaceCut(cutStartPosition, at);
    }
}

int RopeCut::ScreenSpaceCut(Vec2 from, Vec2 to) {
    Rope* r = rope.Get();
    const Camera* camera = cam.Get();
    if (!r || !camera) return 0;
    // Taken once, so that all segments are projected through the same view.
    const CameraProjection projection = camera->Projection();
    int torn = 0;
    for (int segment = 0; segment < r->SegmentCount(); ++segment) {
        if (r->IsTorn(segment)) continue;
        const auto [p, q] = r->SegmentParticles(segment);
        const Vec3 a = projection.WorldToScreenPoint(r->ParticlePosition(p));
        const Vec3 b = projection.WorldToScreenPoint(r->ParticlePosition(q));
        if (a.z <= 0 || b.z <= 0) continue;  // behind the camera
        if (!SegmentSegmentIntersection({a.x, a.y}, {b.x, b.y}, from, to).hit) continue;
        r->Tear(segment);
        ++torn;
        // The first torn segment already lets the held object go; the handle is then cleared, so
        // further torn segments find nothing to remove.
        if (RopeAttachment* held = attachment.Get()) world().Destroy(*held);
        attachment = nullptr;
        if (GameObject* target = targetObj.Get())
            if (auto* body = target->GetComponent<Rigidbody>())
                body->constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                                    RigidbodyConstraints::FreezeRotationY;
    }
    if (torn == 0) return 0;
    // Done after the loop, so that the segments are not rebuilt while they are still being walked
    // by index, and one cut through several segments costs one rebuild and one sound.
    r->RebuildConstraints();
    PlayStageSE(world(), RopeConst::ROPE_CUT_SE, RopeConst::ROPE_CUT_SE_VOLUME);
    return torn;
}

}  // namespace ew
