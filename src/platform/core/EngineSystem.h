#pragma once
// A module below the object tree (input, physics, tweens, assets, renderer) that the frame loop
// drives. Systems run in the order they were added to the World.

namespace ew {

class World;
class GameObject;
class Component;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Frame step 1: input is polled, finished asset loads are completed.
    virtual void BeginFrame(World&) {}
    // Frame step 2, once per fixed step before FixedUpdate: the physics step and its contacts.
    virtual void FixedStep(World&, float /*dt*/) {}
    // Frame step 3, after Update and the timed sequences: tweens advance.
    virtual void AfterSequences(World&) {}
    // Frame step 5, before end-of-frame destruction: rendering.
    virtual void Render(World&) {}
    // A component is about to be removed (its OnDestroy has run).
    virtual void OnComponentRemoved(Component&) {}
};

}  // namespace ew
