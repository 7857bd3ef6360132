#pragma once
// The walker: walks sideways through the stage on its own, turns at walls, falls when the ground
// gives way, runs towards the goal once it lands on the goal floor, turns into the goal and dies on
// traps, weapons and furniture falling on it. It reports through isClear and isGameOver, which the
// stage's controller reads each frame. Which tags act on it, and how, is the walker contact table
// (classic/WalkerContactTable.h); its versus side goes through VersusLink.
#include "audio/Voice.h"
#include "classic/WalkerContactTable.h"
#include "platform/anim/AnimationEventTarget.h"
#include "platform/assets/AssetRequest.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/SceneFile.h"
#include "platform/core/Task.h"

namespace ew {

class Animator;
class GameObject;
class Rigidbody;

class PlayerManager : public Component, public AnimationEventTarget {
public:
    enum class MOVE_DIR { LEFT = 0, RIGHT = 1, BACK = 2, STATIC = 3 };

    bool IsClearGet() const { return isClear; }
    bool IsGameOverGet() const { return isGameOver; }
    short IsGameOverGetNo() const { return gameOverNo; }
    void IsClearSet() { isClear = false; }
    void TestIsClear() { isClear = true; }
    void IsGameOverSet(short No) {
        isGameOver = true;
        gameOverNo = No;
    }
    void IsGameOverOFF() {
        isGameOver = false;
        gameOverNo = 0;
    }
    void IsFinishSet() { isFinish = true; }
    void MoveStatic() { moveDirection = MOVE_DIR::STATIC; }
    bool Stopper() const { return stopper_; }
    void Stopper(bool value) { stopper_ = value; }
    MOVE_DIR MoveDirection() const { return moveDirection; }

    void PlayWalkStepSE();
    void PlayRunVoice();
    void PlayClearVoice();
    void PlayLiftVoice();
    void GameOverAnim(short gameOverNo, bool isGrounded);

    // Versus: the local player's network properties "pl" with "en" or "go".
    void SetPlayerEntryState(bool isEntry);
    void SetPlayerGoalState(bool isGoal);
    // Versus: every device runs "Win", "Lose" or "Draw" on this walker.
    void WinRPC();
    void LoseRPC();
    void DrawRPC();
    // The remote calls: the result animations, 0.3 s after the call arrives.
    void Win();
    void Lose();
    void Draw();
    // The other player's walker is shown as a ghost on this device.
    void GhostScriptsOn();

    // Set per model in its prefab.
    LayerMask stageLayer;
    AssetRef playerRagdoll;  // prefab of the ragdoll shown after a hard death
    Voice::VoiceType voiceType = Voice::VoiceType::M_01;

    static void DescribeFields(FieldList<PlayerManager>& f);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;
    // The walk and run clips call PlayWalkStepSE, PlayRunVoice and PlayClearVoice by name.
    bool OnAnimationEvent(const std::string& function, const AnimationEventArg& arg) override;

protected:
    // Where the walker's sounds go: the audio manager. Tests override these to watch the requests.
    virtual void RequestSE(const std::string& seName, float volume);
    virtual void RequestVoice(const std::string& voiceName, float volume);
    virtual void RequestStopVoice();

private:
    MOVE_DIR moveDirection = MOVE_DIR::RIGHT;
    short gameOverNo = 0;
    bool isFinish = false;
    bool isClear = false;
    bool isGameOver = false;
    bool isGrounded = false;
    bool isFloor = false;
    bool isGoalFront = false;
    bool isDieOneFlg = false;
    bool isBlock = false;
    bool isResultStage = false;
    bool stopper_ = false;
    float rayDistance = 1;
    float rayRadius = 0.4f;
    float moveSpeed = 5;
    float rayHeight = 1.8f;
    Handle<Rigidbody> rbody;
    Handle<Animator> animator;
    Quat angle{1, 0, 0, 0};                // the facing last applied
    Handle<GameObject> rootObj;            // top of the walker's hierarchy: the stage root in Classic
    Vec3 rayScale{0, 0, 0};                // half-size of the wall-check box
    AssetRequest<Prefab> ragdollRequest_;  // loaded ahead, so that a hard death shows it at once

    static constexpr float kWalkSpeed = 5;
    static constexpr float kFloorAirSpeed = 6;      // on the goal floor, off the ground
    static constexpr float kFloorRunSpeed = 10;     // on the goal floor, grounded
    static constexpr float kFallAcceleration = 10;  // downwards, on top of gravity, while falling
    static constexpr float kWallCheckDistance = 0.7f;
    static constexpr float kGoalTargetTowardsCamera = 4;
    static constexpr float kCrushHeight = 2.5f;  // an interior object whose pivot is higher above kills
    // A walker this far below its root has left the stage: nothing below it will stop its fall, so
    // it dies as a fall does. Stages reach down to y -10.5 (floors) and -19 (the saw routes).
    static constexpr float kFallOutDepth = 30;
    static constexpr double kWalkVoiceInterval = 9;
    static constexpr double kResultAnimationDelay = 0.3;

    void Walk(float sign);
    void Face(float yawDegrees);
    bool WallCheck();
    bool FellOutOfStage(const Vec3& position) const;
    void Contact(WalkerContactRow::Rule rule, const Vec3& otherPosition);
    void TrapTouched();
    void FloorLanding();
    void GoalFrontEntered();
    void VoiceRandomGet(Voice::VoiceInitial initial);
    void ShowRagdoll();
    Task WalkVoice();
    Task RagdollWhenLoaded();
    void SetBool(const char* name, bool value);
    void SetTrigger(const char* name);

    // Versus: whether the walker plays over the network, and on this device's side.
    bool IsNetworked() const;
    bool IsMine() const;
    bool GoalFloorTurns() const;
    Task ResultAnimation(const std::string& seName, float volume, const char* pose);
    Task DestroyNetworkedNextFrame();
};

}  // namespace ew
