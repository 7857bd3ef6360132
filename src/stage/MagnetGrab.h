#pragma once
// The grab of a metal object by a magnet or by metal a magnet holds: after a short wait the metal
// becomes a child of the holder, loses what moved it on its own (its rigid body and every
// component that is a MagnetReleased: a rope link, extra gravity) and moves to the ignore-raycast
// layer, so that the magnet's search passes through it to what hangs below. The magnet itself also
// gives what it grabs a Magnetter (so it grabs in turn) and leaves bombs on their layer (they stay
// tappable). A grab that would make the holder a child of the metal is skipped.
#include "platform/core/GameObject.h"
#include "platform/core/Task.h"

namespace ew {

// A component that holds or drives a metal object by itself; a grab removes it.
class MagnetReleased {
public:
    MagnetReleased() = default;
    MagnetReleased(const MagnetReleased&) = default;
    MagnetReleased& operator=(const MagnetReleased&) = default;
    virtual ~MagnetReleased() = default;
};

namespace MagnetGrab {

struct Rules {
    bool giveMagnetter = false;  // the grabbed object grabs in turn
    bool spareBombs = false;     // an object tagged "Bomb" keeps its layer
};

// Whether the object carries Metal.
bool IsMetal(const GameObject& object);
// The timed grab: waits delay seconds, then takes metal into holder (if both still exist).
Task Grab(Handle<GameObject> holder, Handle<GameObject> metal, float delay, Rules rules);

}  // namespace MagnetGrab

}  // namespace ew
