#pragma once
// The loader: created in the start-up scene "Load" and kept for the whole run. At launch it
// decides whether the tutorial is due, creates or extends the character and mode catalogues, loads
// the backdrop rooms, the first stage and the chosen character with its voices, and opens
// "Classic". Later it serves the stage templates, the preloaded next stage, floors and skies.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/PlayerVoices.h"
#include "foundation/SingletonComponent.h"
#include "platform/assets/AssetHandle.h"
#include "platform/assets/AssetRequest.h"
#include "platform/core/ClassWide.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/SceneFile.h"
#include "platform/core/Task.h"
#include "platform/render/Image.h"
#include "platform/render/Material.h"

namespace ew {

class GameObject;

class Load : public SingletonComponent<Load>, public PlayerVoices {
public:
    static constexpr const char* kTypeName = "Load";
    enum class Tutorial { Clear = 0, NotClear = 1 };
    using Callback = std::function<void()>;

    Task Initialize();
    Task StageBaseInitialize(Callback callback);
    Task StageLoad(Callback callback, int no);
    Task NextStageLoadAsync(int currentStageNo);
    Task LoadChara(int no, Callback callback);
    void VoiceSet();
    Task SkyInitialize(Callback callback, int stageNum);
    Task FloorInitialize(Callback callback, int stageNum);
    Task LoadUnlockChara(int no);
    void LoadUnlockItemAsync();
    Task LoadUnlockBackImg();
    Task LoadUnlockRareImg();
    Task LoadUnlockModeImg();
    void CharaAllLoad();
    // Whether templ is the template that StageLoad (no) loads: the same catalogue key (stages
    // sharing a template are interchangeable).
    bool IsStageTemplate(const AssetHandle<Prefab>& templ, int no) const;

    // PlayerVoices
    const VoiceClipMap& PlayerVoiceClips() const override { return _playerVoices; }
    float PlayerVoiceVolume() const override { return _playerVoiceVolume; }

    // Public state of the loader (see the operations above for who writes what).
    int stageNo = 0;
    AssetHandle<Prefab> playerChara;
    AssetHandle<Prefab> unlockChara;
    AssetHandle<Prefab> stage;
    AssetHandle<Prefab> latestStage;
    AssetHandle<Prefab> nextStage;
    std::vector<AssetHandle<Image>> realityImgs;
    std::vector<AssetHandle<Image>> rareBackImgs;
    std::vector<AssetHandle<Image>> modeImages;
    std::vector<Handle<GameObject>> stageBases;  // backdrop rooms, sorted by name
    std::vector<AssetHandle<Prefab>> charaAll;
    std::vector<AssetHandle<Image>> bonusImgs;
    VoiceClipMap _playerVoices;
    float _playerVoiceVolume = 0;
    AssetHandle<Material> _skybox;
    Tutorial tutorial = Tutorial::NotClear;
    bool tutorialOn = false;

    // Asset references set in the "Load" scene (catalogue keys), by index.
    std::vector<AssetRef> _charaReference;
    std::vector<AssetRef> _realityImgReference;
    std::vector<AssetRef> _unlockRareBackReference;
    std::vector<AssetRef> _unlockModeReference;
    std::vector<AssetRef> _loginBonusImgReference;
    std::vector<AssetRef> _skyReference;
    std::vector<AssetRef> _floorReference;
    std::vector<AssetRef> _stageTutorialReference;
    std::vector<AssetRef> _stageReference;
    // Lengths of the unlock image arrays (set in the scene).
    int realityImgCount = 0;
    int rareBackImgCount = 0;
    int modeImageCount = 0;

    // A stage template (catalogue key) the launch opens in place of the saved stage, with no
    // tutorial (a run opened on one stage); empty: the saved progress decides.
    static inline ClassWide<std::string> openStageKey{std::string()};

    // Launch loads completed (0-3), for the loading bar of the start-up scene.
    int InitCount() const { return initCount; }
    static constexpr int kLaunchLoadCount = 3;
    // The Classic controller's scene-load registration, made once per run (0: none yet).
    int sceneLoadedListener = 0;

    static void DescribeFields(FieldList<Load>& f);

    void Awake() override;
    void Start() override;

private:
    // Invokes a sequence's callback, if one was given.
    static void Notify(const Callback& callback);
    // Loads the asset of refs[index]; a request that fails (on the next frame) when there is no
    // such entry, no key or no catalogue.
    template <class T>
    AssetRequest<T> Request(const std::vector<AssetRef>& refs, int index);
    // Fills images[i] from refs[i], one after the other, for i from first to the end of images.
    Task LoadImages(std::vector<AssetRef>* refs, std::vector<AssetHandle<Image>>* images, int first);
    // All login bonus cell pictures at once; `bonusImgs` stands for a list set in the editor.
    Task LoadBonusImgs();
    // Sets saved progress that opens no playable stage (a stage index outside 0-99, a negative
    // reached count, a character outside the catalogue) back to 0 in the store, one log line each.
    void CheckSavedProgress();
    // Leaves a start-up scene opened again after the launch for "Classic".
    Task ReturnToClassic();
    void ShowStageBases(bool show);

    int initCount = 0;
    std::map<std::string, Handle<GameObject>> stageBaseObjDic;
    AssetHandle<Material> _material;
    // Catalogue keys of the login bonus cell pictures behind bonusImgs, by BonusImage value.
    std::vector<AssetRef> bonusImgReference;
    // The map of the latest VoiceSet: a load that finishes after a newer one is dropped.
    std::shared_ptr<const VoiceClipMap> _voiceSetLoad;
    bool launched_ = false;   // Initialize has asked for "Classic"
    bool duplicate_ = false;  // another loader was in charge at Awake: this one steps aside
};

}  // namespace ew
