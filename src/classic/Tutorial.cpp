#include "classic/Tutorial.h"

#include "classic/GameManager.h"
#include "classic/GameOver.h"
#include "classic/PlayerManager.h"
#include "classic/TutorialAnimation.h"
#include "foundation/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/ServiceSlot.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/UiImage.h"
#include "progression/AnalyticsSend.h"
#include "services/AnalyticsConst.h"

namespace ew {
namespace {

constexpr double kPointerLead = 0.5;   // before each pointer pops in
constexpr double kPointerAfter = 1.0;  // after it, before the next one's lead
constexpr float kClearPanelDelay = 1.5f;

}  // namespace

void Tutorial::DescribeFields(FieldList<Tutorial>& f) {
    f.Field("_uiSteps", &Tutorial::_uiSteps);
}

void Tutorial::Awake() {
    ProvideService<TutorialHold>(world(), this);
}

void Tutorial::Start() {
    gameManager = world().FindWithTag(Tag::GameManager);
    if (GameObject* o = gameManager.Get()) gameManagerScript = o->GetComponent<GameManager>();
}

bool Tutorial::CanTapFire() const {
    return _currentStep == Steps::None || canTapFire;
}

GameObject* Tutorial::Panel(Steps step) const {
    const auto i = static_cast<std::size_t>(step);
    return i < _uiSteps.size() ? _uiSteps[i].Get() : nullptr;
}

void Tutorial::HidePanels() {
    for (const auto& panel : _uiSteps)
        if (GameObject* p = panel.Get()) p->SetActive(false);
}

std::vector<GameObject*> Tutorial::FukidasiGet(GameObject& findTarget) {
    std::vector<GameObject*> pointers;
    for (Transform* child : findTarget.transform().children())
        if (child->gameObject().GetComponent<TutorialAnimation>()) pointers.push_back(&child->gameObject());
    return pointers;
}

void Tutorial::ObjectOperation(GameObject& targetObj, bool activeType) {
    targetObj.SetActive(activeType);
}

Task Tutorial::TutorialStepON(Steps step, float delay) {
    // 1.
    _currentStep = step;
    if (delay > 0) co_await Seconds(delay);
    // 2.
    if (step != Steps::Step0)
        if (GameObject* previous = Panel(static_cast<Steps>(static_cast<int>(step) - 1)))
            previous->SetActive(false);
    GameObject* panel = Panel(step);
    if (!panel) co_return;
    // A panel shown again (a retry of a step) reveals its pointers anew.
    const std::vector<GameObject*> pointers = FukidasiGet(*panel);
    for (GameObject* pointer : pointers) pointer->SetActive(false);
    panel->SetActive(true);
    // 3.
    for (Handle<GameObject> pointer : std::vector<Handle<GameObject>>(pointers.begin(), pointers.end())) {
        co_await Seconds(kPointerLead);
        if (GameObject* p = pointer.Get()) p->SetActive(true);
        co_await Seconds(kPointerAfter);
    }
}

void Tutorial::GoTo(Steps next, float delay) {
    // The reveal of the step left behind would otherwise go on showing its pointers.
    StopAllSequences();
    StartSequence(TutorialStepON(next, delay));
}

void Tutorial::MoveOn(const std::string& first, const std::string& second, Steps next, float delay) {
    SendAnalyticsEvent(world(), first);
    SendAnalyticsEvent(world(), second);
    GoTo(next, delay);
}

void Tutorial::TutorialStepON() {
    if (_currentStep == Steps::None) GoTo(Steps::Step0, 0);
}

void Tutorial::TutorialDisable() {
    StopAllSequences();
    HidePanels();
    _currentStep = Steps::None;
}

bool Tutorial::ShowTutorialClearPanel() {
    if (!Panel(Steps::Step5)) return false;
    // Cleared before the last step (the walker reached the goal during Step2): the last panel
    // still leads on, without the events of the steps skipped.
    if (_currentStep != Steps::Step5) {
        HidePanels();
        GoTo(Steps::Step5, 0);
    }
    return true;
}

void Tutorial::HoldWalker(bool held) const {
    if (PlayerManager* player = GameManager::playerManager.value().Get()) player->Stopper(held);
}

bool Tutorial::FreeTap() const {
    const Input* input = world().GetSystem<Input>();
    return input && input->GetPointerDown() && !input->IsPointerOverUi();
}

bool Tutorial::StartedOver() const {
    const GameManager* gm = gameManagerScript.Get();
    const UiImage* fader = gm ? gm->gameOverUI.Get() : nullptr;
    if (!fader || fader->color.a != 0.0f || GameManager::state != GameManager::State::Ready) return false;
    // A fade to black starts from a clear image: until its first physics step the screen still
    // looks started over, though the restart is to come.
    const GameObject* fadeObject = gm->fade.Get();
    const ew::GameOver* fade = fadeObject ? fadeObject->GetComponent<ew::GameOver>() : nullptr;
    return !(fade && fade->enabled() && fade->IsFadeOut);
}

void Tutorial::Update() {
    using State = GameManager::State;
    const bool playing = GameManager::state == State::Play;
    switch (_currentStep.value()) {
        case Steps::Step0: {
            canTapFire = false;
            HoldWalker(true);
            const Input* input = world().GetSystem<Input>();
            if (input && input->GetPointerDown())
                MoveOn(AnalyticsConst::KEY_100, AnalyticsConst::KEY_107, Steps::Step1, 0);
            break;
        }
        case Steps::Step1:
            canTapFire = true;
            HoldWalker(true);
            if (FreeTap()) MoveOn(AnalyticsConst::KEY_102, AnalyticsConst::KEY_109, Steps::Step2, 0);
            break;
        case Steps::Step2:
            canTapFire = false;
            if (playing) HoldWalker(false);
            if (StartedOver()) MoveOn(AnalyticsConst::KEY_103, AnalyticsConst::KEY_110, Steps::Step3, 0);
            break;
        case Steps::Step3:
            canTapFire = true;
            // The run goes on without the start tap. Only from Ready, so that a clear or a death
            // is never turned back into play.
            if (GameManager::state == State::Ready)
                if (GameManager* gm = gameManagerScript.Get()) gm->GameStart();
            HoldWalker(true);
            if (FreeTap()) MoveOn(AnalyticsConst::KEY_105, AnalyticsConst::KEY_112, Steps::Step4, 0);
            break;
        case Steps::Step4: {
            canTapFire = false;
            // Released in play only: a walker placed by a restart waits for the retry of Step3.
            if (playing) HoldWalker(false);
            const PlayerManager* player = GameManager::playerManager.value().Get();
            if (player && player->IsClearGet()) {
                MoveOn(AnalyticsConst::KEY_106, AnalyticsConst::KEY_113, Steps::Step5, kClearPanelDelay);
            } else if (StartedOver()) {
                // The walker died on the way: the player is told again what to tap, as after
                // Step2 (no events: the step change was counted the first time).
                HidePanels();
                GoTo(Steps::Step3, 0);
            }
            break;
        }
        case Steps::Step5:
            canTapFire = true;
            break;
        case Steps::None:
            break;
    }
}

}  // namespace ew
