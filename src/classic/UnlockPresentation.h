#pragma once
// The announcement of what a clear unlocked (UnlockAnnouncement): one panel per newly unlocked
// character, with its rarity strip, name, rarity background and its portrait, then one per newly
// unlocked mode with the mode's picture and name; each waits for its
// OK. The caller stays paused until the last OK. Only characters start an announcement: a mode
// unlocked alone is stored and not shown. The pictures are the loader's tables (Load).
//
// The panel's children by position: 0 background, 2 rarity strip, 3 character name, 4 mode
// picture, 5 mode name (1 the title, 6 the OK button). The character is shown by its generated
// portrait on the background: the panel is drawn over the 3D scene, where a figure would be hidden.
#include <functional>
#include <string>
#include <vector>

#include "foundation/UnlockAnnouncement.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"
#include "platform/ui/UiActions.h"

namespace ew {

class GameObject;
class RectTransform;
class Text;
class UiImage;

class UnlockPresentation : public Component, public UnlockAnnouncement, public UiActions<UnlockPresentation> {
public:
    // One rarity step widens the strip by one unit.
    static constexpr float kRarityUnit = 120;

    Handle<GameObject> characterUnlockUI;
    Handle<GameObject> loginBonusUI;
    Handle<UiImage> portrait;
    // The portraits by character number (catalogue keys).
    std::vector<AssetRef> portraitReference;

    bool AnnounceUnlocks(const std::vector<int>& charNos, const std::vector<int>& modeNos,
                         std::function<void()> resume) override;

    Task UnlockPanelOpen(int charNo);
    void UnlockPanelOpenMode(int modeNo);
    void OnClickUnlockOK();
    bool Announcing() const { return announcing_; }

    static void DescribeFields(FieldList<UnlockPresentation>& f);
    static void DescribeUiActions(UiActionList<UnlockPresentation>& a);

    void Awake() override;

private:
    Task Presentation(std::vector<int> charNos, std::vector<int> modeNos, std::function<void()> resume);
    GameObject* Child(int position) const;
    void ShowChild(int position, bool visible) const;
    void SetTitle(const std::string& title) const;
    void ShowPortrait(bool visible) const;

    bool isUnlockOK = false;
    bool announcing_ = false;
};

}  // namespace ew
