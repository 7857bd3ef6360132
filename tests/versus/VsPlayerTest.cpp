// The ghost of the other player's walker: two devices, each a World as the app builds it over the
// real catalogues, in one room of the real relay on a loopback port. One device creates its walker
// from a generated character prefab; the other gets it as a networked copy. Once VsPlayer is
// switched on (as the walker's controller does for the other player's walker), the copy is a ghost
// and the own walker, like a walker that never met a room, is as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/GameSetup.h"
#include "app/OnlineClients.h"
#include "app/ProjectSettings.h"
#include "classic/PlayerManager.h"
#include "foundation/SceneNames.h"
#include "platform/anim/AnimatorController.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneFile.h"
#include "platform/core/World.h"
#include "platform/net/NetAnimatorView.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetTransformView.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderComponent.h"
#include "relay/RelayServer.h"
#include "versus/VsPlayer.h"

namespace ew::test {
namespace {

constexpr const char* kWalker = "Character/Anthony";

// Builds networked objects from the catalogue's prefabs, loaded ahead, and switches VsPlayer on
// before they become active, as the walker's controller does for the other player's walker (on the
// own walker it must change nothing).
class PrefabFactory : public NetObjectFactory {
public:
    explicit PrefabFactory(World& world) : world_(world) {}
    AssetRequest<Prefab> prefab;

    GameObject* Create(std::string_view name, const Vec3& position, const Quat& rotation) override {
        if (name != prefab.key() || !prefab.Succeeded()) return nullptr;
        GameObject& go = world_.Instantiate(*prefab.result(), position, rotation);
        go.SetActive(false);
        VsPlayer* vs = go.GetComponent<VsPlayer>();
        EXPECT_FALSE(vs && vs->enabled()) << "the prefab has it switched off";
        if (vs) vs->SetEnabled(true);
        return &go;
    }
    void Destroy(GameObject& object) override { world_.Destroy(object); }

private:
    World& world_;
};

class VsPlayerTest : public ::testing::Test {
protected:
    struct Device {
        std::unique_ptr<World> world;
        NetClient* net = nullptr;
        std::unique_ptr<PrefabFactory> factory;
    };

    void SetUp() override {
        relay::RelayOptions options;
        options.log = [](const std::string&) {};
        relay_ = std::make_unique<relay::RelayServer>(std::move(options));
        std::string error;
        ASSERT_TRUE(relay_->Start(&error)) << error;
    }
    void TearDown() override {
        devices_.clear();
        relay_.reset();
    }

    Device& AddDevice() {
        const std::filesystem::path assets = Application::DefaultAssetsDir();
        GameSetupOptions setup;
        setup.layers = ProjectSettings::Load(assets / "project.json").layers;
        setup.manifests = {assets / "catalogue.json",
                           Application::DefaultGeneratedAssetsDir() / "characters" / "catalogue.json"};
        auto d = std::make_unique<Device>();
        d->world = MakeGameWorld(registry_, std::move(setup)).world;
        d->world->SetLogSink([](const std::string&) {});
        AddOnlineClients(*d->world, OnlineOptions{"http://127.0.0.1:9", relay_->Port(), 2000, nullptr});
        d->net = d->world->GetSystem<NetClient>();
        d->world->scenes().AddBuiltin(std::string(SceneName::VSBattle), R"({"format": 1, "objects": []})");
        d->world->LoadSceneNow(SceneName::VSBattle);
        d->factory = std::make_unique<PrefabFactory>(*d->world);
        d->factory->prefab = d->world->GetSystem<AssetCatalogue>()->LoadAsset<Prefab>(kWalker);
        d->net->SetObjectFactory(d->factory.get());
        devices_.push_back(std::move(d));
        return *devices_.back();
    }

    bool Pump(const std::function<bool()>& done, int maxRounds = 3000) {
        for (int i = 0; i < maxRounds; ++i) {
            relay_->Service(1);
            for (auto& d : devices_) d->world->Frame(1.0f / 60.0f);
            if (done()) return true;
        }
        return false;
    }

    void EnterRoom(Device& d) {
        ASSERT_TRUE(d.net->Connect("1.4.0"));
        ASSERT_TRUE(Pump([&] { return d.net->IsConnected() && d.factory->prefab.IsDone(); }));
        ASSERT_TRUE(d.factory->prefab.Succeeded()) << d.factory->prefab.error();
        if (d.net->JoinRandomRoom() && Pump([&] { return d.net->InRoom(); }, 200)) return;
        ASSERT_TRUE(d.net->CreateRoom(2));
        ASSERT_TRUE(Pump([&] { return d.net->InRoom(); }));
    }

    static GameObject* FindWalker(World& world) {
        for (GameObject* go : world.FindGameObjectsWithTag("PlayerBody"))
            if (!go->destroyPending()) return go;
        return nullptr;
    }

    // Renderers below the walker, and how many of them draw with the ghost material.
    struct Looks {
        std::size_t renderers = 0;
        std::size_t ghostly = 0;
    };
    static Looks LooksOf(GameObject& walker) {
        Looks looks;
        for (RenderComponent* r : walker.GetComponentsInChildren<RenderComponent>(true)) {
            ++looks.renderers;
            const auto& materials = r->sharedMaterials();
            if (materials.size() == 1 && materials[0]->shader == ShaderKind::Ghost && materials[0]->name == "Ghost" &&
                materials[0]->IsBlended())
                ++looks.ghostly;
        }
        return looks;
    }

    ComponentRegistry registry_;

private:
    std::unique_ptr<relay::RelayServer> relay_;
    std::vector<std::unique_ptr<Device>> devices_;
};

TEST_F(VsPlayerTest, TheOtherPlayersWalkerIsAGhostAndTheOwnWalkerIsUnchanged) {
    Device& a = AddDevice();
    Device& b = AddDevice();
    ASSERT_NO_FATAL_FAILURE(EnterRoom(a));
    ASSERT_NO_FATAL_FAILURE(EnterRoom(b));
    ASSERT_EQ(a.net->room()->players.size(), 2u);

    GameObject* own = a.net->Instantiate(kWalker, Vec3(0, 1, 0), Quat(1, 0, 0, 0));
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(Pump([&] { return FindWalker(*b.world) != nullptr; }));
    GameObject* copy = FindWalker(*b.world);
    // A walker that plays without a room, on the owner's device, with VsPlayer switched on too.
    GameObject& offline = a.world->Instantiate(*a.factory->prefab.result(), Vec3(5, 1, 0), Quat(1, 0, 0, 0));

    offline.GetComponent<VsPlayer>()->SetEnabled(true);
    // Until every part model is built and the ghost's material has loaded.
    const auto settled = [&] {
        const Looks looks = LooksOf(*copy);
        return looks.renderers > 10 && looks.ghostly == looks.renderers &&
               LooksOf(*own).renderers == looks.renderers;
    };
    ASSERT_TRUE(Pump(settled, 600)) << LooksOf(*copy).ghostly << " of " << LooksOf(*copy).renderers;
    Pump([] { return false; }, 10);

    EXPECT_TRUE(copy->GetComponent<VsPlayer>()->IsGhost());
    EXPECT_FALSE(copy->GetComponent<CapsuleCollider>()->enabled());
    EXPECT_FALSE(copy->GetComponent<PlayerManager>()->enabled());
    EXPECT_EQ(copy->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(LooksOf(*copy).ghostly, LooksOf(*copy).renderers);
    // A renderer that comes later (a part model whose load finished late) is given it too.
    GameObject& late = b.world->CreateGameObject("Late", &copy->transform());
    late.AddComponent<MeshFilter>();
    late.AddComponent<MeshRenderer>();
    Pump([] { return false; }, 2);
    EXPECT_EQ(LooksOf(*copy).ghostly, LooksOf(*copy).renderers);

    for (GameObject* walker : {own, &offline}) {
        EXPECT_FALSE(walker->GetComponent<VsPlayer>()->IsGhost()) << walker->name;
        EXPECT_TRUE(walker->GetComponent<CapsuleCollider>()->enabled()) << walker->name;
        EXPECT_TRUE(walker->GetComponent<PlayerManager>()->enabled()) << walker->name;
        EXPECT_NE(walker->GetComponent<Rigidbody>(), nullptr) << walker->name;
        const Looks looks = LooksOf(*walker);
        EXPECT_GT(looks.renderers, 10u) << walker->name;
        EXPECT_EQ(looks.ghostly, 0u) << walker->name;
    }
}

// The animator view carries every parameter of the walker controller, by its kind, and nothing else.
TEST_F(VsPlayerTest, EveryCharacterPrefabCarriesItsNetworkedParts) {
    Device& a = AddDevice();
    AssetCatalogue& catalogue = *a.world->GetSystem<AssetCatalogue>();
    auto request = catalogue.LoadAssetsByLabel<Prefab>("Character");
    auto controller = catalogue.LoadAsset<AnimatorController>("Anim/Walker");
    ASSERT_TRUE(Pump([&] { return request.IsDone() && controller.IsDone(); }, 200));
    ASSERT_TRUE(request.Succeeded()) << request.error();
    ASSERT_TRUE(controller.Succeeded()) << controller.error();
    std::vector<std::string> bools, triggers;
    for (const AnimatorParameter& p : controller.result()->parameters) {
        ASSERT_TRUE(p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger) << p.name;
        (p.type == AnimatorParameterType::Bool ? bools : triggers).push_back(p.name);
    }
    const auto prefabs = request.result();
    EXPECT_EQ(prefabs.size(), 36u);
    for (const auto& prefab : prefabs) {
        GameObject& walker = a.world->Instantiate(*prefab, Vec3(0), Quat(1, 0, 0, 0));
        EXPECT_NE(walker.GetComponent<NetworkView>(), nullptr) << prefab.key();
        EXPECT_NE(walker.GetComponent<NetTransformView>(), nullptr) << prefab.key();
        const NetAnimatorView* animatorView = walker.GetComponent<NetAnimatorView>();
        ASSERT_NE(animatorView, nullptr) << prefab.key();
        EXPECT_EQ(animatorView->bools, bools) << prefab.key();
        EXPECT_EQ(animatorView->triggers, triggers) << prefab.key();
        EXPECT_TRUE(animatorView->ints.empty() && animatorView->floats.empty()) << prefab.key();
        const VsPlayer* vs = walker.GetComponent<VsPlayer>();
        ASSERT_NE(vs, nullptr) << prefab.key();
        EXPECT_FALSE(vs->enabled()) << prefab.key();
        EXPECT_EQ(vs->ghostMat.key, "Material/Ghost") << prefab.key();
        a.world->Destroy(walker);
    }
}

}  // namespace
}  // namespace ew::test
