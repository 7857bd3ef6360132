#pragma once
// What the Classic controller asks of the guided tutorial: whether it holds the walker and lets a
// tap set fire, its start and end, and its own clear panel. The tutorial provides it through
// ServiceOf<TutorialHold> (platform/core/ServiceSlot.h); the default holds nothing, lets every
// tap set fire and has no panel of its own.
namespace ew {

class TutorialHold {
public:
    virtual ~TutorialHold() = default;

    // While the tutorial is on: its guided steps hold and release the walker, not the start tap.
    virtual bool TutorialHoldsWalker() const { return false; }
    virtual bool CanTapFire() const { return true; }
    // The player started the tutorial stage.
    virtual void TutorialStepON() {}
    // The player moved on to the next stage: every step panel goes.
    virtual void TutorialDisable() {}
    // The tutorial stage was cleared. True when the tutorial showed its own panel; false leaves
    // it to the controller's clear panel.
    virtual bool ShowTutorialClearPanel() { return false; }
};

}  // namespace ew
