/*
 * Runs the unlock announcement as one sequence: AnnounceUnlocks starts it, Presentation fills and
 * opens the shared panel for each character and then for each mode, and OnClickUnlockOK lets it go
 * on. The two sides meet in isUnlockOK, which the sequence clears before it opens a panel and the
 * button sets. Characters and modes reuse the same child objects, so each round shows its own and
 * hides the other kind's. At the end the sequence frees announcing_ and hands control back through
 * the resume callback.
 */
#include "classic/UnlockPresentation.h"

#include <utility>

#include "audio/AudioManager.h"
#include "classic/Load.h"
#include "classic/TapManager.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/GameObject.h"
#include "platform/core/ServiceSlot.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progression/CharacterConst.h"
#include "progression/ModeConst.h"
#include "progression/UnlockConst.h"

namespace ew {
namespace {

// These are positions among the panel's children, so reordering the children in the scene changes
// which object each lookup finds.
constexpr int kBackground = 0;
constexpr int kTitle = 1;
constexpr int kRarity = 2;
constexpr int kCharName = 3;
constexpr int kModeImage = 4;
constexpr int kModeName = 5;
// The mode panels' background follows the four rarity backgrounds.
constexpr std::size_t kModeBackground = 4;

// Accepts the result of Child directly: a null child gives null, so one test at the caller covers
// both a missing child and a missing component.
template <class T>
T* ChildComponent(GameObject* child) {
    return child ? child->GetComponent<T>() : nullptr;
}

// An index past the end of the table or an empty entry leaves the image's present picture in
// place.
void SetPicture(UiImage* image, const std::vector<AssetHandle<Image>>& table, std::size_t index) {
    if (image && index < table.size() && table[index]) image->SetImage(table[index].shared());
}

}  // namespace

void UnlockPresentation::DescribeFields(FieldList<UnlockPresentation>& f) {
    f.Field("characterUnlockUI", &UnlockPresentation::characterUnlockUI)
        .Field("loginBonusUI", &UnlockPresentation::loginBonusUI)
        .Field("portrait", &UnlockPresentation::portrait)
        .Field("portraitReference", &UnlockPresentation::portraitReference);
}

void UnlockPresentation::DescribeUiActions(UiActionList<UnlockPresentation>& a) {
    a.Action("OnClickUnlockOK", &UnlockPresentation::OnClickUnlockOK);
}

void UnlockPresentation::Awake() {
    ProvideService<UnlockAnnouncement>(world(), this);
}

// Checks the position against the current child list on each call. Callers take nullptr, for no
// panel or no such child, as nothing to do.
GameObject* UnlockPresentation::Child(int position) const {
    GameObject* panel = characterUnlockUI.Get();
    if (!panel) return nullptr;
    const auto& children = panel->transform().children();
    if (position < 0 || static_cast<std::size_t>(position) >= children.size()) return nullptr;
    return &children[static_cast<std::size_t>(position)]->gameObject();
}

void UnlockPresentation::SetTitle(const std::string& title) const {
    if (Text* text = ChildComponent<Text>(Child(kTitle))) text->text = title;
}

// The portrait has its own handle instead of a child position, so ShowChild cannot be used for it.
void UnlockPresentation::ShowPortrait(bool visible) const {
    if (UiImage* image = portrait.Get()) image->gameObject().SetActive(visible);
}

void UnlockPresentation::ShowChild(int position, bool visible) const {
    if (GameObject* child = Child(position)) child->SetActive(visible);
}

bool UnlockPresentation::AnnounceUnlocks(const std::vector<int>& charNos, const std::vector<int>& modeNos,
                                         std::function<void()> resume) {
    // On false the resume callback is dropped uncalled, so the caller has to carry on by itself.
    if (charNos.empty() || announcing_) return false;
    // Set before the sequence starts, so that a second call meanwhile is refused instead of
    // running two sequences over one panel and one flag.
    announcing_ = true;
    StartSequence(Presentation(charNos, modeNos, std::move(resume)));
    return true;
}

// The parameters are taken by value because the coroutine outlives the call that started it;
// references to the caller's lists could dangle after the first wait.
Task UnlockPresentation::Presentation(std::vector<int> charNos, std::vector<int> modeNos,
                                      std::function<void()> resume) {
    // 1.
    for (const int charNo : charNos) {
        // Must come before the panel opens: a flag left over from the previous round would skip
        // this panel's wait, and clearing it later could lose an OK already pressed.
        isUnlockOK = false;
        SetTitle("NEW CHARACTER");
        ShowChild(kRarity, true);
        ShowChild(kCharName, true);
        ShowChild(kModeImage, false);
        ShowChild(kModeName, false);
        ShowPortrait(true);
        co_await UnlockPanelOpen(charNo);
        co_await Until([this] { return isUnlockOK; });
    }
    // 2.
    for (const int modeNo : modeNos) {
        isUnlockOK = false;
        SetTitle("NEW MODE");
        ShowChild(kRarity, false);
        ShowChild(kCharName, false);
        ShowPortrait(false);
        // Needs no co_await, unlike the character panel: the mode's picture comes from a table and
        // is not requested here.
        UnlockPanelOpenMode(modeNo);
        co_await Until([this] { return isUnlockOK; });
    }
    // 3.
    announcing_ = false;
    if (GameObject* panel = characterUnlockUI.Get()) panel->SetActive(false);
    if (GameObject* bonus = loginBonusUI.Get()) bonus->SetActive(false);
    // Comes last, with announcing_ already false and the panels hidden, so an announcement started
    // from within the callback is not refused.
    if (resume) resume();
}

Task UnlockPresentation::UnlockPanelOpen(int charNo) {
    if (charNo < 0 || static_cast<std::size_t>(charNo) >= CharacterConst::_CharaName.size()) co_return;
    // _RealityNo is indexed without a check of its own, so it needs an entry for each name in
    // _CharaName.
    const std::size_t rarity =
        static_cast<std::size_t>(CharacterConst::_RealityNo[static_cast<std::size_t>(charNo)]);
    // 1. The character's picture (held by the image while it shows).
    auto* catalogue = world().GetSystem<AssetCatalogue>();
    const std::size_t no = static_cast<std::size_t>(charNo);
    // A portrait without a catalogue entry, or one that fails to load, does not stop the
    // announcement: sound, rarity and name still follow.
    if (catalogue && no < portraitReference.size() && catalogue->Contains(portraitReference[no].key)) {
        AssetRequest<Image> request = catalogue->LoadAsset<Image>(portraitReference[no].key);
        co_await Until([&request] { return request.IsDone(); });
        // The portrait handle is resolved after the wait, since the image may have gone while the
        // picture was loading.
        if (UiImage* image = portrait.Get(); image && request.Succeeded())
            image->SetImage(request.result().shared());
    }
    // 2.
    if (AudioManager* audio = AudioManager::Instance(world()))
        audio->PlaySE(UnlockConst::UNLOCK_SE, UnlockConst::UNLOCK_SE_VOLUME, 0);
    // 3.-4.
    Load* load = Load::Current();
    if (load) {
        SetPicture(ChildComponent<UiImage>(Child(kBackground)), load->rareBackImgs, rarity);
        SetPicture(ChildComponent<UiImage>(Child(kRarity)), load->realityImgs, rarity);
    }
    // The width starts at one unit: rarity 0 gives 120 by 120, rarity 3 gives 120 * 3 + 120 = 480
    // by 120.
    if (auto* rect = ChildComponent<RectTransform>(Child(kRarity)))
        rect->sizeDelta = {kRarityUnit * static_cast<float>(rarity) + kRarityUnit, kRarityUnit};
    if (Text* name = ChildComponent<Text>(Child(kCharName)))
        name->text = CharacterConst::_CharaName[static_cast<std::size_t>(charNo)];
    // Activated after the awaited load and the texts, so the player does not watch the panel being
    // filled in.
    if (GameObject* panel = characterUnlockUI.Get()) panel->SetActive(true);
}

void UnlockPresentation::UnlockPanelOpenMode(int modeNo) {
    if (modeNo < 0 || static_cast<std::size_t>(modeNo) >= ModeConst::_ModeName.size()) return;
    if (Load* load = Load::Current()) {
        SetPicture(ChildComponent<UiImage>(Child(kBackground)), load->rareBackImgs, kModeBackground);
        SetPicture(ChildComponent<UiImage>(Child(kModeImage)), load->modeImages,
                   static_cast<std::size_t>(modeNo));
    }
    if (Text* name = ChildComponent<Text>(Child(kModeName)))
        name->text = ModeConst::_ModeName[static_cast<std::size_t>(modeNo)];
    // Presentation hides the character's children for a mode, but showing the mode's own two is
    // left to this method.
    ShowChild(kModeName, true);
    ShowChild(kModeImage, true);
    if (GameObject* panel = characterUnlockUI.Get()) panel->SetActive(true);
}

void UnlockPresentation::OnClickUnlockOK() {
    if (TapManager* taps = world().FindObjectOfType<TapManager>()) taps->PlayTapPositiveSE();
    if (GameObject* panel = characterUnlockUI.Get()) panel->SetActive(false);
    // Ends the wait in Presentation. Each round clears the flag again, so one press releases one
    // panel.
    isUnlockOK = true;
}

}  // namespace ew
