#include "classic/Load.h"

#include <algorithm>
#include <utility>

#include "audio/VoiceFactory.h"
#include "classic/FloorMaterial.h"
#include "foundation/ClassicConst.h"
#include "foundation/SaveConst.h"
#include "foundation/SaveData.h"
#include "foundation/SceneData.h"
#include "foundation/SceneNames.h"
#include "foundation/Tags.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelInstance.h"
#include "platform/render/Renderer.h"
#include "progression/CharacterCatalog.h"
#include "progression/CharacterConst.h"

namespace ew {
namespace {

constexpr int kStageCount = static_cast<int>(ClassicConst::STAGE_BASE_ARR.size());
constexpr int kTargetFrameRate = 60;

// The voice set a walker template names: the field "voiceType" of its root's "PlayerManager".
// A template without one speaks with the field's default, as a walker built from it would.
Voice::VoiceType VoiceTypeOf(const Prefab& chara) {
    for (const ComponentDef& component : chara.root().components) {
        if (!component.type || component.type->name != "PlayerManager") continue;
        const auto field = component.fields.find("voiceType");
        if (field == component.fields.end() || !field->is_string()) break;
        for (int i = 0; i <= static_cast<int>(Voice::VoiceType::F_04); ++i) {
            const auto type = static_cast<Voice::VoiceType>(i);
            if (Voice::Name(type) == field->get<std::string>()) return type;
        }
        break;
    }
    return Voice::VoiceType::M_01;
}

}  // namespace

void Load::DescribeFields(FieldList<Load>& f) {
    f.Field("_charaReference", &Load::_charaReference)
        .Field("_realityImgReference", &Load::_realityImgReference)
        .Field("_unlockRareBackReference", &Load::_unlockRareBackReference)
        .Field("_unlockModeReference", &Load::_unlockModeReference)
        .Field("_loginBonusImgReference", &Load::_loginBonusImgReference)
        .Field("_skyReference", &Load::_skyReference)
        .Field("_floorReference", &Load::_floorReference)
        .Field("_stageTutorialReference", &Load::_stageTutorialReference)
        .Field("_stageReference", &Load::_stageReference)
        .Field("bonusImgReference", &Load::bonusImgReference)
        .Field("realityImgCount", &Load::realityImgCount)
        .Field("rareBackImgCount", &Load::rareBackImgCount)
        .Field("modeImageCount", &Load::modeImageCount)
        .Field("tutorialOn", &Load::tutorialOn);
}

void Load::Notify(const Callback& callback) {
    if (callback) callback();
}

template <class T>
AssetRequest<T> Load::Request(const std::vector<AssetRef>& refs, int index) {
    AssetCatalogue* catalogue = world().GetSystem<AssetCatalogue>();
    if (!catalogue || index < 0 || index >= static_cast<int>(refs.size())) return {};
    // An empty entry asks for the key "", which the catalogue fails like any unknown key.
    return catalogue->LoadAsset<T>(refs[static_cast<std::size_t>(index)].key);
}

void Load::Awake() {
    // The start-up scene opened a second time: the first loader stays in charge, its rooms and
    // templates stay as they are, and play goes on in "Classic" once its launch is over.
    if (Load* kept = Current(); kept && kept != this && &kept->world() == &world()) {
        duplicate_ = true;
        world().Destroy(gameObject());
        if (kept->launched_) kept->StartSequence(kept->ReturnToClassic());
        return;
    }
    instance = this;
    CheckSavedProgress();
    // 1.
    const bool cleared = SaveData::Of(world()).GetInt(SaveConst::KEY_TUTORIAL_CLASSIC, 0) != 0;
    tutorial = cleared || !openStageKey.value().empty() ? Tutorial::Clear : Tutorial::NotClear;
    // The image lists have the lengths the scene gives; their entries arrive at launch.
    realityImgs.assign(static_cast<std::size_t>(std::max(realityImgCount, 0)), {});
    rareBackImgs.assign(static_cast<std::size_t>(std::max(rareBackImgCount, 0)), {});
    modeImages.assign(static_cast<std::size_t>(std::max(modeImageCount, 0)), {});
    bonusImgs.assign(bonusImgReference.size(), {});
    // 2.
    world().DontDestroyOnLoad(gameObject());
    StartSequence(Initialize());
    // 3. Input already tracks the first touch only, so multi-touch needs no switch.
    world().time().SetTargetFrameRate(kTargetFrameRate);
    // 4.
    SceneData::Instance().referer = world().activeSceneName();
}

void Load::Start() {
    if (duplicate_) return;
    CharacterCatalog::Seed(world());
}

void Load::CheckSavedProgress() {
    SaveData& save = SaveData::Of(world());
    const auto reset = [&](const std::string& key, bool inRange, const std::string& why) {
        if (inRange) return;
        world().Log("Saved " + key + " " + save.GetString(key, "") + " " + why + ": set to 0");
        save.SetInt(key, 0);
    };
    // Stage 0, not the nearest one: only the clear of the last stage leads past the list, and
    // play resumes at stage 0 after it.
    const int stage = save.GetInt(SaveConst::KEY_STAGE, 0);
    reset(SaveConst::KEY_STAGE, stage >= 0 && stage < kStageCount, "is no stage");
    reset(SaveConst::KEY_REACH_STAGE, save.GetInt(SaveConst::KEY_REACH_STAGE, 0) >= 0, "is below 0");
    const int chara = save.GetInt(SaveConst::KEY_CLOAK, 0);
    reset(SaveConst::KEY_CLOAK, chara >= 0 && chara < static_cast<int>(CharacterConst::_CharaName.size()),
          "is no character");
}

Task Load::Initialize() {
    // 1.
    SaveData& save = SaveData::Of(world());
    const int reach = save.GetInt(SaveConst::KEY_REACH_STAGE, 0);
    stageNo = reach < kStageCount ? reach : save.GetInt(SaveConst::KEY_STAGE, 0);
    // The opened template stands at the stage's place in the list, so the Classic controller builds
    // it, and rebuilds it after a death, as that stage.
    if (const std::string& key = openStageKey; !key.empty()) {
        if (_stageReference.size() <= static_cast<std::size_t>(stageNo))
            _stageReference.resize(static_cast<std::size_t>(stageNo) + 1);
        _stageReference[static_cast<std::size_t>(stageNo)] = AssetRef{key};
    }
    // 2.
    initCount = 0;
    const Callback counted = [this] { ++initCount; };
    StartSequence(StageBaseInitialize(counted));
    StartSequence(StageLoad(counted, stageNo));
    StartSequence(LoadChara(save.GetInt(SaveConst::KEY_CLOAK, 0), counted));
    // The login bonus cell pictures load beside the launch; the launch does not wait for them.
    StartSequence(LoadBonusImgs());
    // 3.
    co_await Until([this] { return initCount >= kLaunchLoadCount; });
    // 4.
    LoadUnlockItemAsync();
    // 5.
    launched_ = true;
    world().LoadScene(SceneName::Classic);
}

Task Load::ReturnToClassic() {
    // A frame later: the start-up scene is still being built when its loader wakes.
    co_await NextFrame();
    world().LoadScene(SceneName::Classic);
}

Task Load::StageBaseInitialize(Callback callback) {
    // 1.
    if (!stageBases.empty()) {
        Notify(callback);
        co_return;
    }
    // 2.
    AssetCatalogue* catalogue = world().GetSystem<AssetCatalogue>();
    LabelRequest<Prefab> request;
    if (catalogue) request = catalogue->LoadAssetsByLabel<Prefab>("StageBase");
    co_await Until([&request] { return request.IsDone(); });
    // An overlapping call may have created them while this one waited.
    if (request.Succeeded() && stageBases.empty()) {
        std::vector<std::pair<std::string, Handle<GameObject>>> rooms;
        for (const AssetHandle<Prefab>& templ : request.result()) {
            if (templ->empty()) continue;
            GameObject& room = world().Instantiate(*templ, templ->root().position, Quat{1, 0, 0, 0});
            world().DontDestroyOnLoad(room);
            stageBaseObjDic[room.name] = &room;
            rooms.emplace_back(room.name, &room);
        }
        std::stable_sort(rooms.begin(), rooms.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [name, room] : rooms) stageBases.push_back(room);
    }
    Notify(callback);
}

Task Load::StageLoad(Callback callback, int no) {
    // 1.
    AssetRequest<Prefab> request = tutorial == Tutorial::NotClear
                                       ? Request<Prefab>(_stageTutorialReference, 0)
                                       : Request<Prefab>(_stageReference, no);
    co_await Until([&request] { return request.IsDone(); });
    // 2. A failed load keeps the template there was; why it failed (the file, object and field of
    // bad stage data) goes to the log.
    if (request.Succeeded())
        stage = request.result();
    else if (request.Valid() && !request.key().empty())
        world().Log(request.error());
    if (SceneData::Instance().referer == SceneName::Load) latestStage = stage;
    // 3.
    Notify(callback);
}

bool Load::IsStageTemplate(const AssetHandle<Prefab>& templ, int no) const {
    const std::vector<AssetRef>& refs =
        tutorial == Tutorial::NotClear ? _stageTutorialReference : _stageReference;
    const std::size_t index = tutorial == Tutorial::NotClear ? 0 : static_cast<std::size_t>(no);
    if (!templ || no < 0 || index >= refs.size()) return false;
    return templ.key() == refs[index].key;
}

Task Load::NextStageLoadAsync(int currentStageNo) {
    // 1.
    if (currentStageNo >= static_cast<int>(_stageReference.size()) - 1) co_return;
    // 2.
    AssetRequest<Prefab> request = tutorial == Tutorial::NotClear
                                       ? Request<Prefab>(_stageReference, 0)
                                       : Request<Prefab>(_stageReference, currentStageNo + 1);
    co_await Until([&request] { return request.IsDone(); });
    // 3.
    if (request.Succeeded())
        nextStage = request.result();
    else if (request.Valid() && !request.key().empty())
        world().Log(request.error());
}

Task Load::LoadChara(int no, Callback callback) {
    AssetRequest<Prefab> request = Request<Prefab>(_charaReference, no);
    co_await Until([&request] { return request.IsDone(); });
    if (request.Succeeded()) {
        playerChara = request.result();
        VoiceSet();
    }
    Notify(callback);
}

void Load::VoiceSet() {
    if (!playerChara || playerChara->empty()) return;
    std::unique_ptr<VoiceFactory> set = VoiceFactory::Create(VoiceTypeOf(*playerChara));
    // The old set's lines stop being found at once; the new ones arrive with the label load.
    _playerVoices.clear();
    _playerVoiceVolume = set->volume();
    Handle<Load> self(this);
    _voiceSetLoad = set->Load(world(), [self](const std::shared_ptr<const VoiceClipMap>& clips) {
        Load* load = self.Get();
        if (load && load->_voiceSetLoad == clips) load->_playerVoices = *clips;
    });
}

Task Load::SkyInitialize(Callback callback, int stageNum) {
    // 1.
    const int index = ClassicConst::SkyMaterialIndex(stageNum);
    // 2. A failed load keeps the sky there was.
    AssetRequest<Material> request = Request<Material>(_skyReference, index);
    co_await Until([&request] { return request.IsDone(); });
    if (request.Succeeded()) _skybox = request.result();
    // 3. The renderer's sky is turned in place by the sky rotation, so it gets its own copy.
    if (world().activeSceneName() == SceneName::Classic && _skybox) {
        if (Renderer* renderer = world().GetSystem<Renderer>()) renderer->SetSkybox(_skybox->Clone());
    }
    Notify(callback);
}

Task Load::FloorInitialize(Callback callback, int stageNum) {
    // 1.
    const int index = ClassicConst::FloorMaterialIndex(stageNum);
    // 2. The rooms are shown only in the moment their floors are looked for (below), so that
    // no frame draws all of them at once.
    AssetRequest<Material> request = Request<Material>(_floorReference, index);
    co_await Until([&request] { return request.IsDone(); });
    // 3. A failed load keeps the material there was.
    if (request.Succeeded()) _material = request.result();
    ShowStageBases(true);
    if (_material) {
        // Renderers may tint their material in place; the loaded asset stays as it was read.
        const MaterialPtr material = _material->Clone();
        for (GameObject* floor : world().FindGameObjectsWithTag(Tag::Floor))
            ApplyFloorMaterial(*floor, material);
    }
    // 4.
    ShowStageBases(false);
    int room = -1;
    if (tutorial == Tutorial::NotClear) {
        room = ClassicConst::STAGE_BASE_TUTORIAL_ARR[0];
    } else if (stageNum >= 0 && stageNum < kStageCount) {
        room = ClassicConst::STAGE_BASE_ARR[static_cast<std::size_t>(stageNum)];
    }
    if (room >= 0 && room < static_cast<int>(stageBases.size())) {
        if (GameObject* shown = stageBases[static_cast<std::size_t>(room)].Get()) shown->SetActive(true);
    }
    // 5.
    Notify(callback);
}

void Load::ShowStageBases(bool show) {
    for (const Handle<GameObject>& room : stageBases)
        if (GameObject* go = room.Get()) go->SetActive(show);
}

Task Load::LoadUnlockChara(int no) {
    AssetRequest<Prefab> request = Request<Prefab>(_charaReference, no);
    co_await Until([&request] { return request.IsDone(); });
    if (request.Succeeded()) unlockChara = request.result();
}

void Load::LoadUnlockItemAsync() {
    StartSequence(LoadUnlockBackImg());
    StartSequence(LoadUnlockRareImg());
    StartSequence(LoadUnlockModeImg());
}

Task Load::LoadUnlockBackImg() {
    return LoadImages(&_unlockRareBackReference, &rareBackImgs, 0);
}

Task Load::LoadUnlockRareImg() {
    return LoadImages(&_realityImgReference, &realityImgs, 0);
}

// Mode 0 is unlocked from the start and is never announced, so its picture stays empty.
Task Load::LoadUnlockModeImg() {
    return LoadImages(&_unlockModeReference, &modeImages, 1);
}

Task Load::LoadImages(std::vector<AssetRef>* refs, std::vector<AssetHandle<Image>>* images, int first) {
    // The lists are members of this loader, which owns the sequence: they outlive it.
    for (int i = first; i < static_cast<int>(images->size()); ++i) {
        AssetRequest<Image> request = Request<Image>(*refs, i);
        co_await Until([&request] { return request.IsDone(); });
        if (request.Succeeded() && i < static_cast<int>(images->size()))
            (*images)[static_cast<std::size_t>(i)] = request.result();
    }
}

Task Load::LoadBonusImgs() {
    std::vector<AssetRequest<Image>> requests;
    requests.reserve(bonusImgReference.size());
    for (int i = 0; i < static_cast<int>(bonusImgReference.size()); ++i)
        requests.push_back(Request<Image>(bonusImgReference, i));
    co_await Until([&requests] {
        return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r.IsDone(); });
    });
    for (std::size_t i = 0; i < requests.size() && i < bonusImgs.size(); ++i)
        if (requests[i].Succeeded()) bonusImgs[i] = requests[i].result();
}

void Load::CharaAllLoad() {
    AssetCatalogue* catalogue = world().GetSystem<AssetCatalogue>();
    if (!catalogue) return;
    Handle<Load> self(this);
    catalogue->LoadAssetsByLabel<Prefab>("Character").Completed([self](const LabelRequest<Prefab>& request) {
        Load* load = self.Get();
        if (!load) return;
        for (AssetHandle<Prefab>& chara : request.result()) load->charaAll.push_back(std::move(chara));
    });
}

}  // namespace ew
