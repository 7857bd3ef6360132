#include "app/GameSetup.h"

#include <map>
#include <memory>
#include <utility>

#include "app/DemoPanel.h"
#include "classic/ClassicComponents.h"
#include "classic/GameManager.h"
#include "closet/ClosetComponents.h"
#include "enemies/EnemyComponents.h"
#include "foundation/SaveData.h"
#include "foundation/TutorialHold.h"
#include "foundation/UnlockAnnouncement.h"
#include "foundation/VersusLink.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdService.h"
#include "platform/ads/TestAdNetwork.h"
#include "platform/anim/AnimRegistration.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioRegistration.h"
#include "platform/cloud/AnalyticsClient.h"
#include "platform/core/SceneFile.h"
#include "platform/core/ServiceSlot.h"
#include "platform/core/World.h"
#include "platform/device/DeviceService.h"
#include "platform/input/Input.h"
#include "platform/net/NetRegistration.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GltfLoader.h"
#include "platform/render/ImageAsset.h"
#include "platform/render/MaterialAsset.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"
#include "presentation/PresentationComponents.h"
#include "ranking/RankingComponents.h"
#include "services/AdConst.h"
#include "services/AnalyticsManager.h"
#include "stage/StageComponents.h"
#include "stage/ExplosiveComponents.h"
#include "stage/RopeStageComponents.h"
#include "stage/SwitchComponents.h"
#include "stage/MoverComponents.h"
#include "versus/VersusComponents.h"

namespace ew {

namespace {

void RegisterGameComponents(ComponentRegistry& registry) {
    RegisterUiComponents(registry);
    RegisterAnimComponents(registry);
    RegisterNetComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterAudioComponents(registry);
    RegisterRenderComponents(registry);
    RegisterClassicComponents(registry);
    RegisterStageComponents(registry);
    RegisterExplosiveComponents(registry);
    RegisterSwitchComponents(registry);
    RegisterMoverComponents(registry);
    RegisterRopeStageComponents(registry);
    RegisterEnemyComponents(registry);
    RegisterClosetComponents(registry);
    RegisterPresentationComponents(registry);
    RegisterRankingComponents(registry);
    RegisterVersusComponents(registry);
    registry.Register<DemoPanel>("DemoPanel");
}

// The placements as the network's dashboard would set them up: interstitials may be skipped,
// rewarded videos may not.
std::vector<TestAdPlacement> AdPlacements() {
    std::vector<TestAdPlacement> placements{{AdConst::BANNER_PLACEMENT_ID, false}};
    for (const std::string& id : AdConst::VIDEO_PLACEMENT_IDS) placements.push_back({id, true});
    for (const std::string& id : AdConst::REWARDED_VIDEO_PLACEMENT_IDS) placements.push_back({id, false});
    return placements;
}

}  // namespace

std::filesystem::path GameFontFile(const std::filesystem::path& assetsDir) {
    return assetsDir / "fonts" / "DejaVuSans.ttf";
}

GameWorld MakeGameWorld(ComponentRegistry& registry, GameSetupOptions options) {
    if (!registry.Find<GameManager>()) RegisterGameComponents(registry);
    GameWorld g;
    g.world = std::make_unique<World>(registry, std::move(options.layers));
    World& world = *g.world;

    g.input = &world.AddSystem<Input>();
    g.ui = &world.AddSystem<UiSystem>(world, UiSystemOptions{options.fontFile});
    AssetCatalogueOptions catalogueOptions;
    catalogueOptions.policy =
        options.headless ? AssetCompletionPolicy::Deterministic : AssetCompletionPolicy::WhenReady;
    g.catalogue = &world.AddSystem<AssetCatalogue>(world, catalogueOptions);
    AssetCatalogue& catalogue = *g.catalogue;
    RegisterGltfAssetKind(catalogue.kinds());
    RegisterImageAssetKind(catalogue.kinds(), options.images);
    RegisterMaterialAssetKind(catalogue.kinds());
    world.AddSystem<TweenManager>();
    world.AddSystem<AnimatorSystem>();
    RegisterAnimAssetKinds(catalogue);
    g.physics = &world.AddSystem<PhysicsWorld>(world);
    g.mixer = &world.AddSystem<AudioMixer>(world, AudioMixerOptions{options.headless, options.mixerGroups});
    RegisterAudioAssetKinds(catalogue);
    // A manifest names kinds of every module, so the manifests are read once they are all registered.
    for (const auto& manifest : options.manifests) catalogue.AddManifest(manifest.string());
    world.SetAssetKeyCheck([&catalogue](const std::string& key) { return catalogue.Contains(key); });
    // A scene file is read at once, so the prefabs it places load at once, with what they spawn. Each
    // is kept for the world's life: a scene read again finds it loaded, and its templates stay at hand
    // between the reading of the file and the building of the scene at the frame's end.
    world.SetPrefabLookup([&catalogue, placed = std::make_shared<std::map<std::string, AssetHandle<Prefab>>>()](
                              const std::string& key) -> const Prefab* {
        AssetHandle<Prefab>& held = (*placed)[key];
        if (!held) held = catalogue.LoadAtOnce<Prefab>(key);
        return held.Get();
    });
    world.AddSystem<AnalyticsManager>(std::move(options.analytics));
    g.renderer = &world.AddSystem<Renderer>();
    UiSystem* ui = g.ui;
    g.renderer->SetUiSource([ui] { return &ui->drawList(); });
    // The save store reads its file from the device's folder on first use, and writes it on each
    // Save() and once more when the world goes.
    world.AddSystem<SaveData>(world);
    if (options.device) world.AddSystem<DeviceService>(std::move(options.device));
    AddServiceSlot<AdNetwork>(world);

    g.ads = &world.AddSystem<TestAdNetwork>(world, AdPlacements(), options.ads);
    ProvideService<AdNetwork>(world, g.ads);
    AddServiceSlot<AdService>(world);
    AddServiceSlot<TutorialHold>(world);
    AddServiceSlot<VersusLink>(world);
    AddServiceSlot<UnlockAnnouncement>(world);
    return g;
}

}  // namespace ew
