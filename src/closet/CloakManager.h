#pragma once
// The closet's controller (scene "Cloak"): shows the chosen character's model turning on its stand
// with its name, tier strip and a voice line, the coin and potion counts, and the panel of a locked
// character (its progress, or the buy panel of one sold for coins). Choosing saves KEY_CLOAK at
// once and sets the walker template and voice set of the loader, which every mode spawns.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"
#include "platform/ui/UiActions.h"

namespace ew {

class CloakCharacterPanel;
class GameObject;
class RectTransform;
class Slider;
class Text;
class UiImage;

class CloakManager : public Component, public UiActions<CloakManager> {
public:
    // The tier strip is (tier + 1) units wide and one unit high.
    static constexpr float kRealityUnit = 120;

    std::vector<AssetRef> _realityImgReference;
    std::vector<AssetRef> charctorStandImg;
    std::vector<AssetRef> charctorStandBackImg;
    Handle<Text> charNameUI;
    Handle<Text> realityNameUI;
    Handle<RectTransform> reality;
    Handle<UiImage> realityImgUI;
    Handle<GameObject> unlockUI;
    Handle<UiImage> unlockStandCharaPanel;
    Handle<UiImage> unlockStandBackPanel;
    // The locked character's name on its overlay.
    Handle<Text> unlockNameUI;
    Handle<GameObject> lockPanel;
    Handle<GameObject> buyPanel;
    Handle<Text> coinText;
    Handle<Text> unlockInfo1;
    Handle<Text> unlockInfo2;
    Handle<Text> nowNum;
    Handle<Text> endNum;
    Handle<Slider> progressBar;
    Handle<Text> redPortion;
    Handle<Text> bluePortion;
    // How fast the stand turns the model, degrees per second.
    float standTurnSpeed = 30;

    void CloakChange(int charNo, const std::string& charName, int realityNo, const std::string& realityName);
    void UnlockPanelUpdate(int charNo, int realityNo);
    void UnlockActive();
    void UnlockActiveBuy();
    // What a press on a locked grid button opens, by its unlock type.
    void ShowLocked(CloakCharacterPanel& panel);
    // The way back to the home screen.
    void ReturnHome();

    static void DescribeFields(FieldList<CloakManager>& f);
    static void DescribeUiActions(UiActionList<CloakManager>& a) {
        a.Action("ReturnHome", &CloakManager::ReturnHome);
    }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Task LoadChara(int no);
    void LoadReality(int no);
    Task SayHello(int no);
    void ShowCounts();

    Handle<GameObject> parentObj;
    int loadGeneration_ = 0;  // a model load that a later choice overtook places nothing
};

}  // namespace ew
