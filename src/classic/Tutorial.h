#pragma once
// The guided tutorial of the first Classic stage, on the tutorial interface object of "Classic".
// Six steps, one instruction panel each (_uiSteps, index = step): a step's panel shows at once and
// its pointers (children with a TutorialAnimation) pop in one by one. Each frame the current step
// holds or releases the walker, says whether a tap may set fire, and moves on when its condition
// holds, sending its two analytics events first:
//   Step0 any press -> Step1 a free tap -> Step2 the stage started over -> Step3 a free tap ->
//   Step4 the walker's goal -> Step5 (1.5 s later; the tutorial's own clear panel).
// A free tap is a press this frame that is not over an interface element; the one that leaves
// Step1 or Step3 also sets fire, the press that leaves Step0 never does. The current step is
// class-wide, so a restart after a death goes on where the tutorial stood; only TutorialDisable
// (the next stage) ends it. The component provides TutorialHold to the Classic controller.
#include <string>
#include <vector>

#include "foundation/TutorialHold.h"
#include "platform/core/ClassWide.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace ew {

class GameManager;
class GameObject;

class Tutorial : public Component, public TutorialHold {
public:
    enum class Steps { Step0 = 0, Step1 = 1, Step2 = 2, Step3 = 3, Step4 = 4, Step5 = 5, None = 6 };

    // Shared by every Tutorial: survives stage reloads, back to None only through TutorialDisable.
    static inline ClassWide<Steps> _currentStep{Steps::None};

    // Scene setting: one panel per step.
    std::vector<Handle<GameObject>> _uiSteps;

    // Moves to `step`: the step counts at once, its panel shows after `delay` seconds.
    Task TutorialStepON(Steps step, float delay);
    // The direct children of findTarget that carry a TutorialAnimation (the pointers), in order.
    static std::vector<GameObject*> FukidasiGet(GameObject& findTarget);
    static void ObjectOperation(GameObject& targetObj, bool activeType);

    // Whether a tap in the stage may set fire; outside the tutorial (no current step) every tap may.
    bool CanTapFire() const override;
    void CanTapFire(bool value) { canTapFire = value; }

    // TutorialHold.
    bool TutorialHoldsWalker() const override { return true; }
    // The player started the stage: the first step, unless the tutorial is already under way.
    void TutorialStepON() override;
    void TutorialDisable() override;
    bool ShowTutorialClearPanel() override;

    static void DescribeFields(FieldList<Tutorial>& f);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    GameObject* Panel(Steps step) const;
    void HidePanels();
    // The step change of the table: its two events, then the next step's sequence.
    void MoveOn(const std::string& first, const std::string& second, Steps next, float delay);
    void GoTo(Steps next, float delay);
    void HoldWalker(bool held) const;
    bool FreeTap() const;
    bool StartedOver() const;

    bool canTapFire = false;
    Handle<GameObject> gameManager;
    Handle<GameManager> gameManagerScript;
};

}  // namespace ew
