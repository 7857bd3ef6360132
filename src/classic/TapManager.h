#pragma once
// The home menu's, level list's and stage list's button handlers, and the tap dispatcher: the one
// entry point through which a tapped (or fire-reached) stage object catches fire. What happens by
// tag is the tap fire table (foundation/TapFireTable.h); the object's FireTarget components are
// called where its row says so. The versus buttons and the rewarded videos go to VersusLink and
// AdService.
#include <optional>
#include <string>
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"
#include "platform/ui/UiActions.h"

namespace ew {

class GameObject;
class GameManager;

class TapManager : public Component, public UiActions<TapManager> {
public:
    // Buttons (bound in the scenes).
    void Home();
    void Reload();
    void VsReload();
    void Config();
    void PrivacyPolicy();
    void Classic();
    void Beginner();
    void Easy();
    void Normal();
    void Hard();
    void Expert();
    bool UnlockCheck(int unlockPoint);
    void SelectuiON(const std::string& lvName);
    void SceneTransitioner();
    void Vs();
    void Cloak();
    void VsReturn();
    void UseBluePortion();
    void RewardedVs();
    void RewardedCoin();
    void RewardedScore();
    void NextStage();
    void Cancel();
    void TestConfig();
    void TestGoal();
    void PlayTapPositiveSE();
    // The networking service's notification that this device has left its room.
    void OnLeftRoom();

    // The dispatcher.
    void TapObjCheck(GameObject& tapObj, const std::string& tapObjTag, std::optional<Vec3> tapObjPos);
    Task ChangeColor(Handle<GameObject> tapObj, Color toColor, float duration);

    // Scene references.
    Handle<GameObject> scrollUI;
    Handle<GameObject> scrollHomeUI;
    Handle<GameObject> scrollHomeUI2;
    Handle<GameObject> selectUI;
    Handle<GameObject> rewardsUI;
    Handle<GameObject> rewardsRedPortionUI;
    // The privacy-policy page, a setting of the scene data (opened only when it is a web address).
    std::string privacyPolicyUrl;

    static void DescribeFields(FieldList<TapManager>& f);
    static void DescribeUiActions(UiActionList<TapManager>& a);

    void Awake() override;

private:
    Handle<GameObject> gameManager;
    Handle<GameManager> gameManagerScript;

    // A level button: open once reached >= unlockPoint; plays on below listThreshold, else shows
    // the level's stage list.
    void LevelSelect(int unlockPoint, int listThreshold, const std::string& lvName);
    void PlayLockSE();
};

}  // namespace ew
