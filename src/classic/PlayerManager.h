#pragma once
// The walker: walks sideways through the stage on its own, turns at walls, falls when the ground
// gives way, runs towards the goal once it lands on the goal floor, turns into the goal and dies on
// traps, weapons and furniture falling on it. It reports through isClear and isGameOver, which the
// stage's controller reads each frame.
#include "audio/Voice.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/SceneFile.h"

namespace ew {

class PlayerManager : public Component {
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

    // Set per model in its prefab.
    LayerMask stageLayer;
    AssetRef playerRagdoll;  // prefab of the ragdoll shown after a hard death
    Voice::VoiceType voiceType = Voice::VoiceType::M_01;

    static void DescribeFields(FieldList<PlayerManager>& f);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;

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
    // The implementation adds the rest of its fields here (body, animator, wall-check size, ...).
};

}  // namespace ew
