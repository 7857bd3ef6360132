/*
 * Moves a walker through a stage in fixed physics steps and plays out its clear, death or versus
 * result. Collision and trigger callbacks look up a rule by the other object's tag and set flags
 * or a new heading; the next FixedUpdate turns these into movement and poses. A death runs from
 * FixedUpdate through GameOverAnim to either an animation or a ragdoll that replaces the walker.
 * In a networked match VersusLink carries the entry, goal and result messages between devices.
 */
#include "classic/PlayerManager.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "audio/AudioManager.h"
#include "audio/PlayerVoices.h"
#include "audio/VoiceChoice.h"
#include "classic/GameManager.h"
#include "foundation/ClassicConst.h"
#include "foundation/SceneNames.h"
#include "foundation/Tags.h"
#include "foundation/VersusLink.h"
#include "foundation/VsConst.h"
#include "platform/anim/Animator.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/GameObject.h"
#include "platform/core/ServiceSlot.h"
#include "platform/core/World.h"
#include "platform/device/DeviceService.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace ew {

namespace {

constexpr Vec3 kDown{0, -1, 0};

bool IsScene(const World& world, std::string_view name) {
    return world.activeSceneName() == name;
}

// The scenes where the walker is only on display and its logic never runs.
bool IsDisplayScene(const World& world) {
    return IsScene(world, SceneName::Cloak) || IsScene(world, SceneName::VSLobby);
}

}  // namespace

// Load reads the "voiceType" entry straight from a character template to choose its voice set, so
// the field name and the value names here must stay in step with that lookup.
void PlayerManager::DescribeFields(FieldList<PlayerManager>& f) {
    f.Field("stageLayer", &PlayerManager::stageLayer)
        .Field("playerRagdoll", &PlayerManager::playerRagdoll)
        .Enum("voiceType", &PlayerManager::voiceType,
              {{"M_01", Voice::VoiceType::M_01},
               {"M_02", Voice::VoiceType::M_02},
               {"M_03", Voice::VoiceType::M_03},
               {"M_04", Voice::VoiceType::M_04},
               {"M_05", Voice::VoiceType::M_05},
               {"M_06", Voice::VoiceType::M_06},
               {"F_01", Voice::VoiceType::F_01},
               {"F_02", Voice::VoiceType::F_02},
               {"F_03", Voice::VoiceType::F_03},
               {"F_04", Voice::VoiceType::F_04}});
}

void PlayerManager::Awake() {
    const Vec3 scale = transform().lossyScale();
    // The wall-check box is sized from the world scale found on waking; at scale 1 it is 0.15 by
    // 0.4 by 0.2.
    rayScale = Vec3(scale.x * 0.15f, scale.y * 0.4f, scale.z * 0.2f);
}

void PlayerManager::OnEnable() {
    // Versus: a networked walker (the room's result copies too) answers the result calls; the
    // other player's walker becomes a ghost, the own one starts with neither entry nor goal.
    if (!IsNetworked()) return;
    auto& link = ServiceOf<VersusLink>(world());
    // The callbacks hold a handle instead of a pointer, so a result call that arrives after the
    // walker is gone does nothing.
    Handle<PlayerManager> self(this);
    for (const char* call : {"Win", "Lose", "Draw"})
        link.AddRemoteCall(gameObject(), call, [self, call = std::string(call)] {
            PlayerManager* walker = self.Get();
            if (!walker) return;
            if (call == "Win") {
                walker->Win();
            } else if (call == "Lose") {
                walker->Lose();
            } else {
                walker->Draw();
            }
        });
    // A room object answers the result calls registered above but is neither made a ghost nor
    // allowed to reset the player's entry and goal, so this test must stay between the two.
    if (link.IsRoomObject(gameObject())) return;
    if (!IsMine()) {
        GhostScriptsOn();
        return;
    }
    SetPlayerEntryState(false);
    SetPlayerGoalState(false);
}

void PlayerManager::Start() {
    // The closet only shows the model.
    if (IsScene(world(), SceneName::Cloak)) return;
    // The lobby walker still gets its components below, but no walking voice.
    if (IsScene(world(), SceneName::Classic) || IsScene(world(), SceneName::VSBattle)) StartSequence(WalkVoice());
    rbody = gameObject().GetComponent<Rigidbody>();
    animator = gameObject().GetComponent<Animator>();
    // For a walker without a parent this is the walker itself, a case that FellOutOfStage and
    // ShowRagdoll test for.
    rootObj = &transform().root()->gameObject();
    if (!playerRagdoll.empty())
        if (auto* catalogue = world().GetSystem<AssetCatalogue>())
            ragdollRequest_ = catalogue->LoadAsset<Prefab>(playerRagdoll.key);
}

// The order of the checks decides which state wins. Clear comes before death, so a walker that has
// reached the goal can neither fall out of the stage nor start a death reaction. The ground check
// comes after both, so movement code runs only for a living walker on the ground.
void PlayerManager::FixedUpdate() {
    // 1. Stopped for good, on display, or held (tutorial).
    if (isFinish || isResultStage || IsDisplayScene(world()) || stopper_) return;
    // Start fills the handle, so nothing moves before it has run. Walk relies on this test and
    // uses the body unchecked.
    Rigidbody* body = rbody.Get();
    if (!body) return;

    // 2. The ground check looks down from 1 above the feet.
    const Vec3 position = transform().position();
    const Vec3 rayOrigin = position + Vec3(0, 1, 0);

    // 3. Cleared: stand and face the camera.
    if (isClear) {
        SetBool("Walk", false);
        SetBool("Run", false);
        SetBool("Relax", false);
        Face(180);
        return;
    }

    // Out of the world: a soft death in the air, so the ragdoll takes its place and the stage goes on
    // to its game over as for any other death.
    if (!isGameOver && FellOutOfStage(position)) IsGameOverSet(1);

    // 4. Dead: held where it died; the death reaction runs once.
    if (isGameOver) {
        body->SetVelocity({0, 0, 0});
        if (!isDieOneFlg) {
            SetBool("Run", false);
            SetBool("Walk", false);
            body->isKinematic = true;
            isDieOneFlg = true;
            // isGrounded still holds the result of the last living step, because the ground check
            // comes further down. For death number 1 it chooses between the animation and the
            // ragdoll.
            GameOverAnim(gameOverNo, isGrounded);
        }
        return;
    }

    // 5. Ground check.
    isGrounded = false;
    // Without a physics system the walker counts as being in the air.
    if (auto* physics = world().GetSystem<PhysicsWorld>())
        isGrounded = physics->SphereCast(rayOrigin, rayRadius, kDown, rayDistance, stageLayer).has_value();

    // 6. In the air: running on over the goal floor keeps the velocity; else falling faster.
    if (!isGrounded) {
        if (isFloor) {
            SetBool("Walk", false);
            if (Animator* a = animator.Get(); a && !a->GetBool("Run")) a->SetBool("Run", true);
            moveSpeed = kFloorAirSpeed;
        } else {
            body->AddForce({0, -kFallAcceleration, 0}, ForceMode::Acceleration);
            SetBool("Walk", false);
            SetBool("Run", false);
            SetBool("Relax", true);
        }
        return;
    }

    // 7. On the ground: walk, or run on the goal floor.
    moveSpeed = kWalkSpeed;
    if (isFloor) {
        SetBool("Walk", false);
        if (Animator* a = animator.Get(); a && !a->GetBool("Run")) a->SetBool("Run", true);
        moveSpeed = kFloorRunSpeed;
    } else {
        SetBool("Walk", true);
    }
    SetBool("Relax", false);
    isBlock = false;
    // Walk must come before WallCheck, since it turns the walker and the check looks along its
    // forward direction. A wall changes only the heading: a walker going left keeps its leftward
    // velocity for this step and turns right on the next.
    switch (moveDirection) {
        case MOVE_DIR::LEFT:
            Walk(-1);
            if (WallCheck()) moveDirection = MOVE_DIR::RIGHT;
            break;
        case MOVE_DIR::RIGHT:
            Walk(1);
            if (WallCheck()) moveDirection = MOVE_DIR::LEFT;
            break;
        case MOVE_DIR::BACK:
            body->SetVelocity({0, 0, moveSpeed});
            break;
        case MOVE_DIR::STATIC:
            SetBool("Walk", false);
            Face(180);
            break;
    }
}

// A sign of -1 gives a yaw of -90 and a negative x velocity. The y and z parts are kept, so
// vertical motion is not cut off by walking.
void PlayerManager::Walk(float sign) {
    Face(sign * 90);
    const Vec3 v = rbody->velocity();
    rbody->SetVelocity({sign * moveSpeed, v.y, v.z});
}

// The dot product of two unit rotations is the cosine of half the angle between them, and its
// absolute value is taken because q and -q are the same rotation. The limit 0.999999 ignores
// differences below about 0.16 degrees.
void PlayerManager::Face(float yawDegrees) {
    angle = EulerToQuat({0, yawDegrees, 0});
    // Writing an unchanged rotation would still move the body to its transform; skip it.
    if (std::abs(glm::dot(transform().rotation(), angle)) < 0.999999f) transform().SetRotation(angle);
}

// The limit is measured from the height of the stage root, so a stage standing at y 5 ends at 5 -
// kFallOutDepth. A walker that is its own root is measured from 0, as its own height would move
// the limit along with it.
bool PlayerManager::FellOutOfStage(const Vec3& position) const {
    const GameObject* root = rootObj.Get();
    const float stageY = root && root != &gameObject() ? root->transform().position().y : 0.0f;
    return position.y < stageY - kFallOutDepth;
}

bool PlayerManager::WallCheck() {
    isBlock = false;
    // The box is cast without rotation, so its x size lies along the path when the walker faces
    // left or right. Only stageLayer is tested.
    if (auto* physics = world().GetSystem<PhysicsWorld>())
        isBlock = physics
                      ->BoxCast(transform().position() + Vec3(0, rayHeight, 0), rayScale,
                                transform().forward(), Quat(1, 0, 0, 0), kWallCheckDistance, stageLayer)
                      .has_value();
    return isBlock;
}

// An object whose tag has no row in the table has no effect. The position passed on matters to the
// crush rule alone.
void PlayerManager::OnCollisionEnter(const Collision& collision) {
    if (const auto* row = WalkerContactTable::Find(collision.gameObject->tag, WalkerContactRow::kCollision))
        Contact(row->rule, collision.transform ? collision.transform->position() : Vec3(0));
}

void PlayerManager::OnCollisionExit(const Collision& collision) {
    const auto* row = WalkerContactTable::Find(collision.gameObject->tag, WalkerContactRow::kCollision);
    // Leaving the goal floor returns the walker to its normal walk, but a cleared or dead walker
    // keeps the flag as it was.
    if (row && row->rule == WalkerContactRow::Rule::GoalFloor && !isClear && !isGameOver) isFloor = false;
}

void PlayerManager::OnTriggerEnter(Collider& other) {
    GameObject& go = other.gameObject();
    if (const auto* row = WalkerContactTable::Find(go.tag, WalkerContactRow::kTrigger))
        Contact(row->rule, go.transform().position());
}

void PlayerManager::Contact(WalkerContactRow::Rule rule, const Vec3& otherPosition) {
    using Rule = WalkerContactRow::Rule;
    switch (rule) {
        case Rule::Deadly:
            TrapTouched();
            break;
        case Rule::CrushFromAbove:
            // Crushed only by what comes from above; furniture pushed from the side does nothing.
            if (!isGameOver && otherPosition.y - transform().position().y > kCrushHeight) {
                // Number 2 leads to the ragdoll, as for a trap, but without the trap's sound.
                isGameOver = true;
                gameOverNo = 2;
            }
            break;
        case Rule::GoalFloor:
            // A contact made before play is running is dropped, not remembered.
            if (!isFloor && !isClear && !isGameOver && GoalFloorTurns()) {
                isFloor = true;
                // Once the goal front has been entered the heading is already BACK, and a new left
                // or right target would undo it.
                if (!isGoalFront) FloorLanding();
            }
            break;
        case Rule::GoalFront:
            isGoalFront = true;
            // Entering again while already heading back must not stop the walker a second time.
            if (moveDirection != MOVE_DIR::BACK) GoalFrontEntered();
            break;
        case Rule::Goal:
            isClear = true;
            SetTrigger("Cast Spell");
            // Only the own walker speaks for this player: a copy of the other's never does.
            if (IsNetworked() && IsMine()) SetPlayerGoalState(true);
            break;
        case Rule::VsEntry:
            if (IsNetworked() && IsMine()) SetPlayerEntryState(true);
            break;
        case Rule::Finish:
            // This flag makes FixedUpdate return at its first test, so the walker is no longer
            // driven.
            if (IsNetworked()) isResultStage = true;
            break;
        case Rule::ResultPlayer1:
            // The walker itself takes the tag, not the object it touched.
            gameObject().tag = Tag::ResultPlayer1;
            break;
        case Rule::ResultPlayer2:
            gameObject().tag = Tag::ResultPlayer2;
            break;
    }
}

void PlayerManager::TrapTouched() {
    // The guard keeps several trap contacts from repeating the sound, and a cleared walker from
    // dying.
    if (isClear || isGameOver) return;
    RequestSE(ClassicConst::DIE_SE, ClassicConst::DIE_SE_VOLUME);
    isGameOver = true;
    gameOverNo = 2;
}

void PlayerManager::FloorLanding() {
    // The walker runs towards the point in front of the goal, on the camera's side.
    GameObject* goal = world().FindWithTag(Tag::Goal);
    if (!goal) return;
    const Vec3 target = goal->transform().position() - Vec3(0, 0, kGoalTargetTowardsCamera);
    // Only x decides: with the goal at 4 and the walker at 1 the difference is 3, so it goes
    // right. Equal positions also give right. Without a goal the heading stays unchanged.
    moveDirection = target.x - transform().position().x >= 0 ? MOVE_DIR::RIGHT : MOVE_DIR::LEFT;
}

void PlayerManager::GoalFrontEntered() {
    // BACK makes FixedUpdate drive the body along z, which a frozen z position would prevent;
    // replacing the whole constraint mask below releases it.
    moveDirection = MOVE_DIR::BACK;
    if (Rigidbody* body = rbody.Get()) {
        body->SetVelocity({0, 0, 0});
        // Position constraints cleared, every rotation frozen.
        body->constraints = RigidbodyConstraints::FreezeRotation;
    }
    Face(0);
}

// Number 1 on the ground plays the "Die" animation and leaves the walker in place. Number 1 in the
// air, or number 2 anywhere, swaps it for the ragdoll. Any other number gives only the voice line.
// The current voice is stopped first so the death line replaces it.
void PlayerManager::GameOverAnim(short no, bool grounded) {
    RequestStopVoice();
    VoiceRandomGet(Voice::VoiceInitial::die);
    if (no == 1 && grounded) {
        SetTrigger("Die");
    } else if (no == 2 || no == 1) {
        // If no ragdoll was requested there is nothing to wait for, and ShowRagdoll follows at
        // once.
        if (ragdollRequest_.Valid() && !ragdollRequest_.IsDone()) {
            StartSequence(RagdollWhenLoaded());
            return;
        }
        ShowRagdoll();
    }
}

Task PlayerManager::RagdollWhenLoaded() {
    // Only when the walker dies before its ragdoll has arrived: it stays, held, until then.
    co_await Until([this] { return ragdollRequest_.IsDone(); });
    ShowRagdoll();
}

void PlayerManager::ShowRagdoll() {
    const Vec3 position = transform().position();
    // A walker at the top of its hierarchy has no root to leave the ragdoll under.
    GameObject* root = rootObj.Get();
    Transform* parent = root && root != &gameObject() ? &root->transform() : nullptr;
    // An empty result skips the ragdoll, but the walker is still removed below.
    if (const AssetHandle<Prefab> ragdoll = ragdollRequest_.result())
        world().Instantiate(*ragdoll, position, Quat(1, 0, 0, 0), parent);
    // A networked walker goes on every device, one frame later; until then it stays held.
    if (IsNetworked() && IsMine()) {
        StartSequence(DestroyNetworkedNextFrame());
        return;
    }
    world().Destroy(gameObject());
}

Task PlayerManager::DestroyNetworkedNextFrame() {
    co_await NextFrame();
    ServiceOf<VersusLink>(world()).DestroyNetworked(gameObject());
}

Task PlayerManager::WalkVoice() {
    while (true) {
        // The wait comes first, so no line is spoken right at the start. The loop has no end of
        // its own.
        co_await Seconds(kWalkVoiceInterval);
        auto* device = world().GetSystem<DeviceService>();
        // A draw of 0 or 1 stays silent, so some intervals pass without a line.
        if (device && device->device().Random().Range(0, 10) > 1) VoiceRandomGet(Voice::VoiceInitial::walk);
    }
}

void PlayerManager::VoiceRandomGet(Voice::VoiceInitial initial) {
    // Load is such a voice source: it fills its clips from the chosen character's template. The
    // walker's own voiceType is not consulted here.
    const PlayerVoices* voices = world().FindObjectOfType<PlayerVoices>();
    auto* device = world().GetSystem<DeviceService>();
    if (!voices || !device) return;
    // No clip of the kind (the set still loading): nothing to say.
    if (std::optional<std::string> line =
            PickVoice(voices->PlayerVoiceClips(), initial, device->device().Random()))
        RequestVoice(*line, voices->PlayerVoiceVolume());
}

void PlayerManager::PlayWalkStepSE() {
    RequestSE(ClassicConst::WALKSTEP_SE, ClassicConst::WALKSTEP_SE_VOLUME);
}

void PlayerManager::PlayRunVoice() {
    VoiceRandomGet(Voice::VoiceInitial::run);
}

void PlayerManager::PlayClearVoice() {
    RequestStopVoice();
    VoiceRandomGet(Voice::VoiceInitial::clear);
}

void PlayerManager::PlayLiftVoice() {
    RequestStopVoice();
    VoiceRandomGet(Voice::VoiceInitial::lifting);
}

// The names must match the events stored in the animation clips. False tells the caller that the
// event was not handled here.
bool PlayerManager::OnAnimationEvent(const std::string& function, const AnimationEventArg&) {
    if (function == "PlayWalkStepSE") {
        PlayWalkStepSE();
    } else if (function == "PlayRunVoice") {
        PlayRunVoice();
    } else if (function == "PlayClearVoice") {
        PlayClearVoice();
    } else {
        return false;
    }
    return true;
}

void PlayerManager::RequestSE(const std::string& seName, float volume) {
    // Without an audio manager the request is silently dropped.
    if (AudioManager* audio = AudioManager::Instance(world())) audio->PlaySE(seName, volume, 0);
}

void PlayerManager::RequestVoice(const std::string& voiceName, float volume) {
    if (AudioManager* audio = AudioManager::Instance(world())) audio->PlayVOICE(voiceName, volume, 0);
}

void PlayerManager::RequestStopVoice() {
    if (AudioManager* audio = AudioManager::Instance(world())) audio->StopVOICE();
}

void PlayerManager::SetBool(const char* name, bool value) {
    if (Animator* a = animator.Get()) a->SetBool(name, value);
}

void PlayerManager::SetTrigger(const char* name) {
    if (Animator* a = animator.Get()) a->SetTrigger(name);
}

// A versus match asks whether the race is running, while a Classic stage asks the game state.
bool PlayerManager::GoalFloorTurns() const {
    return IsNetworked() ? ServiceOf<VersusLink>(world()).RaceRunning()
                         : GameManager::state == GameManager::State::Play;
}

void PlayerManager::SetPlayerEntryState(bool isEntry) {
    ServiceOf<VersusLink>(world()).SetPlayerEntryState(isEntry);
}

void PlayerManager::SetPlayerGoalState(bool isGoal) {
    ServiceOf<VersusLink>(world()).SetPlayerGoalState(isGoal);
}

void PlayerManager::WinRPC() {
    // The name must equal one registered in OnEnable, whose callback then runs Win; the two calls
    // below follow the same rule.
    ServiceOf<VersusLink>(world()).RemoteCall(gameObject(), "Win");
}

void PlayerManager::LoseRPC() {
    ServiceOf<VersusLink>(world()).RemoteCall(gameObject(), "Lose");
}

void PlayerManager::DrawRPC() {
    ServiceOf<VersusLink>(world()).RemoteCall(gameObject(), "Draw");
}

void PlayerManager::Win() {
    StartSequence(ResultAnimation(VsConst::VS_WIN_SE, VsConst::VS_WIN_SE_VOLUME, "Victory"));
}

void PlayerManager::Lose() {
    StartSequence(ResultAnimation(VsConst::VS_LOSE_SE, VsConst::VS_LOSE_SE_VOLUME, "Crying"));
}

void PlayerManager::Draw() {
    StartSequence(ResultAnimation(VsConst::VS_RESULT_DRAW_SE, VsConst::VS_RESULT_DRAW_SE_VOLUME, "Clapping"));
}

// The sequence holds seName by reference across the delay, so the string passed in must outlive
// the wait. "Relax" is cleared before the result pose is set, so the two are not requested
// together.
Task PlayerManager::ResultAnimation(const std::string& seName, float volume, const char* pose) {
    co_await Seconds(kResultAnimationDelay);
    RequestSE(seName, volume);
    SetBool("Relax", false);
    SetBool(pose, true);
}

void PlayerManager::GhostScriptsOn() {
    ServiceOf<VersusLink>(world()).GhostScriptsOn(gameObject());
}

bool PlayerManager::IsNetworked() const {
    return ServiceOf<VersusLink>(world()).IsNetworked(gameObject());
}

// Callers here test IsNetworked first, so ownership is asked only of networked walkers.
bool PlayerManager::IsMine() const {
    return ServiceOf<VersusLink>(world()).IsMine(gameObject());
}

}  // namespace ew
