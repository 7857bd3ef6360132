#pragma once
// The geometry of a laser beam: the mirror's reflection, where a beam ends before the surface it
// hits, how many texture repeats cover it, and the rotation that makes an effect face along it.
#include "platform/core/Math.h"

namespace ew::BeamMath {

// in reflected about the surface normal n (made unit length): in - 2 (n . in) n. A zero normal
// leaves in as it is.
Vec3 Reflect(const Vec3& in, const Vec3& normal);
// The beam's end: the hit point moved back towards the start by offset along the unit direction.
Vec3 EndBefore(const Vec3& hitPoint, const Vec3& direction, float offset);
// Texture repeats along a beam of this length when one repeat covers lengthScale (0 for a scale
// that is not above 0).
float TextureRepeats(float length, float lengthScale);
// A rotation whose forward axis (+Z) points along direction, keeping +Y as near to up as it can;
// no rotation for a zero direction.
Quat Facing(const Vec3& direction);

}  // namespace ew::BeamMath
