/*
 * Runs the asset catalogue inside a real World, with manifests and asset files written to a
 * temporary folder, and checks the frame in which a load completes, what it yields and what it
 * reports on failure. The fixture owns the folder, a gate for slow decodes, the component registry
 * and the world. A test writes its files, adds a catalogue, requests assets and then steps frames
 * by hand. Requests stay Pending until a later frame completes them, so expected events carry a
 * frame number such as "A@1:alpha". Small components and coroutine sequences act from within a
 * frame, as game code would.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "TempAssetFolder.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/assets/PrefabTemplate.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneFile.h"
#include "platform/core/World.h"

namespace ew {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Carries one plain field and one asset reference, so a test can break either: text in "value"
// fails the parse, and a key in "sound" that no manifest lists is refused.
struct Marker : Component {
    int value = 0;
    AssetRef sound;
    static void DescribeFields(FieldList<Marker>& f) {
        // These names are the JSON keys used in the test files, so renaming one here means
        // changing the literals too.
        f.Field("value", &Marker::value).Field("sound", &Marker::sound);
    }
};

// Names templates, as a bomb names its burst and its explosion.
struct Spawner : Component {
    // May repeat a key or name the prefab it belongs to. The template tests rely on both.
    std::vector<AssetRef> spawns;
    static void DescribeFields(FieldList<Spawner>& f) { f.Field("spawns", &Spawner::spawns); }
};

// Runs a test's action during Update of one frame.
struct OnUpdate : Component {
    std::function<void()> action;
    void Update() override {
        // The member is emptied before the call, so the action runs once however many frames
        // follow, and an action that sets a new one does not have it wiped afterwards.
        if (action) std::exchange(action, nullptr)();
    }
};

// A system ahead of the catalogue in the frame order, acting during its own BeginFrame.
struct EarlySystem : EngineSystem {
    std::function<void()> action;
    void BeginFrame(World&) override {
        // Runs once, as in OnUpdate. The test adds this system before the catalogue, so a request
        // made here comes earlier in the same frame than the catalogue's own BeginFrame.
        if (action) std::exchange(action, nullptr)();
    }
};

// Holds a decode on the worker until the test opens it.
class Gate {
public:
    // Gives up after a long while, so that a catalogue that wrongly waits fails instead of hanging.
    void Pass() {
        std::unique_lock lock(mutex_);
        // Counted before waiting, so WaitUntilStarted can return while the decode is still held
        // here.
        ++started_;
        changed_.notify_all();
        // The wait gives up the mutex, which lets Open and WaitUntilStarted take it. Once the gate
        // is open the condition holds at once, so later decodes pass straight through.
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return open_; });
    }
    // Waits with no time limit, so the requests must already be made and a worker must be there to
    // decode them. The count covers decodes that have entered Pass, including those that have left
    // it.
    void WaitUntilStarted(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started_ >= count; });
    }
    void Open() {
        {
            // The lock ends with the inner block, before the notify, so a woken thread can take
            // the mutex at once.
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    // Opens the gate from another thread a little later, so that the main thread is already blocked.
    std::jthread OpenSoon() {
        // The jthread joins when it is destroyed. The caller must keep it in a variable: a
        // discarded one would join on the spot, and the gate would be open before the blocking
        // call began.
        return std::jthread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            Open();
        });
    }

private:
    // Guards started_ and open_, which the main thread, the workers and the opener thread share.
    std::mutex mutex_;
    std::condition_variable changed_;
    // Only grows, so a test can wait for a total number of started decodes.
    int started_ = 0;
    // Never returns to false. A test that needs a closed gate again needs a new Gate.
    bool open_ = false;
};

class AssetCatalogueTest : public ::testing::Test {
protected:
    // The names must equal the "type" values in the test JSON. They are registered before a test
    // body can load a prefab that uses them.
    AssetCatalogueTest() {
        registry.Register<Marker>("Marker");
        registry.Register<Spawner>("Spawner");
    }

    // Takes the text of a JSON array and returns what the folder gives for the written file, which
    // the catalogue takes as its manifest. The file name is fixed, so a second call writes the
    // same file again.
    std::string WriteManifest(const std::string& assets) {
        return folder.Write("catalogue.json", R"({"format": 1, "assets": )" + assets + "}");
    }
    // The manifest is written while the arguments are evaluated, so the file is there before the
    // catalogue is constructed. The world keeps the catalogue as one of its systems, and the test
    // gets a reference.
    AssetCatalogue& AddCatalogue(const std::string& assets, AssetCatalogueOptions options = {}) {
        return world.AddSystem<AssetCatalogue>(world, WriteManifest(assets), options);
    }
    // A catalogue that also knows the "gated" kind (a text whose decode waits for the gate).
    AssetCatalogue& AddGatedCatalogue(const std::string& assets, AssetCatalogueOptions options) {
        // Built without a manifest, so that the "gated" kind is registered before the entries that
        // use it are added.
        auto& catalogue = world.AddSystem<AssetCatalogue>(world, options);
        RegisterGated(catalogue);
        catalogue.AddManifest(WriteManifest(assets));
        return catalogue;
    }
    void RegisterGated(AssetCatalogue& catalogue) {
        // The decode may run on a worker, so it captures a pointer to the fixture's gate and not
        // the fixture. The gate must outlive the catalogue.
        catalogue.kinds().Add<std::string>("gated", [gate = &gate](AssetBytes bytes, const std::string&) {
            gate->Pass();
            return std::make_shared<std::string>(bytes.begin(), bytes.end());
        });
    }
    // The frame length plays no part in these tests. What counts is that one call is one frame.
    void Frame() { world.Frame(1.0f / 60); }
    // Reads 1 during the first Frame call, which is why a load requested before any frame is
    // expected at "@1".
    std::uint64_t FrameCount() const { return world.time().frameCount(); }

    // The order of these members matters, because they are destroyed in reverse: the world goes
    // first, with its catalogue, while the registry, the gate and the folder it used still exist.
    testing_support::TempAssetFolder folder;
    Gate gate;
    ComponentRegistry registry;
    World world{registry};
};

// Tests that load from this list write a.txt and b.txt themselves, with whatever text they want to
// recognise.
const char* const kTwoTexts = R"([{"key": "A", "path": "a.txt", "kind": "text"},
                                  {"key": "B", "path": "b.txt", "kind": "text"}])";

// --- completion frames --------------------------------------------------------------------------

struct Threading {
    // Becomes part of the test's name, so it must be unique within the suite and made of letters
    // and digits.
    const char* name;
    AssetCatalogueOptions options;
};

// googletest finds this by argument lookup when it prints a parameter. Without it the output would
// show the struct as raw bytes.
void PrintTo(const Threading& t, std::ostream* os) {
    *os << t.name;
}

class AssetCompletionFrames : public AssetCatalogueTest, public ::testing::WithParamInterface<Threading> {};

// Three requests are made at different moments. A is asked for before any frame and completes in
// frame 1. B is asked for in frame 1 ahead of the catalogue's BeginFrame, and A again in Update of
// frame 1, and both complete in frame 2. That A is already loaded by then does not make the second
// request quicker.
TEST_P(AssetCompletionFrames, CompletesOnTheFrameAfterTheRequest) {
    folder.Write("a.txt", "alpha");
    folder.Write("b.txt", "beta");
    // Must be added before the catalogue, or its request would not fall ahead of the catalogue's
    // BeginFrame.
    auto& early = world.AddSystem<EarlySystem>();
    AssetCatalogue& catalogue = AddCatalogue(kTwoTexts, GetParam().options);
    std::vector<std::string> events;
    // Builds a callback for one label. The name is captured by copy because the parameter refers
    // to a temporary string that is gone when the callback runs.
    const auto record = [&](const std::string& name) {
        return [&events, name, this](const AssetRequest<std::string>& r) {
            events.push_back(name + "@" + std::to_string(FrameCount()) + ":" +
                             (r.result() ? *r.result() : "-"));
        };
    };
    auto a = catalogue.LoadAsset<std::string>("A");
    // Adding the callback must not run it: the request is still Pending and its result empty until
    // a frame has passed.
    a.Completed(record("A"));
    EXPECT_EQ(a.status(), AssetStatus::Pending);
    EXPECT_FALSE(a.result());

    // Requests made during frame 1, before the catalogue's BeginFrame and in Update, wait for frame 2.
    AssetRequest<std::string> b;
    // Declared out here because the lambdas assign them during the frame and the checks below read
    // them afterwards.
    AssetRequest<std::string> again;
    early.action = [&] { b = catalogue.LoadAsset<std::string>("B"); };
    world.CreateGameObject("Probe").AddComponent<OnUpdate>().action = [&] {
        again = catalogue.LoadAsset<std::string>("A");
        // This callback is added before B's, yet B is expected first in frame 2. Completion
        // follows the order of the requests and not that of the callbacks.
        again.Completed(record("A again"));
        b.Completed(record("B"));
    };
    Frame();
    EXPECT_EQ(a.status(), AssetStatus::Succeeded);
    EXPECT_EQ(*a.result(), "alpha");
    EXPECT_TRUE(a.error().empty());
    EXPECT_EQ(b.status(), AssetStatus::Pending);
    EXPECT_EQ(again.status(), AssetStatus::Pending);
    Frame();
    // One frame more than needed, to show that no callback runs twice.
    Frame();
    EXPECT_THAT(events, ElementsAre("A@1:alpha", "B@2:beta", "A again@2:alpha"));
}

// Without threads to wait for, WhenReady is as predictable as Deterministic.
INSTANTIATE_TEST_SUITE_P(
    Policies, AssetCompletionFrames,
    ::testing::Values(Threading{"OneWorker", {AssetCompletionPolicy::Deterministic, 1}},
                      Threading{"NoWorker", {AssetCompletionPolicy::Deterministic, 0}},
                      Threading{"FourWorkers", {AssetCompletionPolicy::Deterministic, 4}},
                      Threading{"WhenReadyNoWorker", {AssetCompletionPolicy::WhenReady, 0}}),
    [](const auto& p) { return std::string(p.param.name); });

// Under Deterministic the next frame blocks until the decode is done, so a slow file costs time
// but never shifts the completion to a later frame.
TEST_F(AssetCatalogueTest, DeterministicWaitsForASlowDecodeAtTheNextFrame) {
    folder.Write("g.txt", "slow");
    AssetCatalogue& catalogue = AddGatedCatalogue(R"([{"key": "G", "path": "g.txt", "kind": "gated"}])",
                                                  {AssetCompletionPolicy::Deterministic, 1});
    auto r = catalogue.LoadAsset<std::string>("G");
    // Makes sure that the worker is inside the decode, so the frame below really meets an
    // unfinished load.
    gate.WaitUntilStarted(1);
    // Has to be started before Frame, which is expected to block the main thread until the gate
    // opens.
    std::jthread opener = gate.OpenSoon();
    Frame();
    EXPECT_EQ(r.status(), AssetStatus::Succeeded);
    EXPECT_EQ(*r.result(), "slow");
}

// Under WhenReady a frame does not wait: the request stays Pending for as long as the decode takes
// and completes in some later frame.
TEST_F(AssetCatalogueTest, WhenReadyLetsFramesRunWhileTheWorkerIsBusy) {
    folder.Write("g.txt", "slow");
    AssetCatalogue& catalogue = AddGatedCatalogue(R"([{"key": "G", "path": "g.txt", "kind": "gated"}])",
                                                  {AssetCompletionPolicy::WhenReady, 1});
    auto r = catalogue.LoadAsset<std::string>("G");
    int calls = 0;
    r.Completed([&](const AssetRequest<std::string>&) { ++calls; });
    gate.WaitUntilStarted(1);
    // The gate is still shut here. A catalogue that waited would sit in Pass until its time limit
    // and then finish the load, and the Pending check would fail.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(r.status(), AssetStatus::Pending);
    EXPECT_EQ(calls, 0);

    gate.Open();
    // Which frame completes the load depends on the worker, so frames are stepped until it is
    // done. The limit turns a load that never completes into a failed check instead of an endless
    // loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!r.IsDone() && std::chrono::steady_clock::now() < deadline) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(r.status(), AssetStatus::Succeeded);
    EXPECT_EQ(*r.result(), "slow");
    // The callback ran once, although many frames may have passed before and after the decode
    // ended.
    EXPECT_EQ(calls, 1);
}

// --- failures -------------------------------------------------------------------------------

struct Outcome {
    AssetStatus right = AssetStatus::Pending;  // just after the request
    AssetStatus after = AssetStatus::Pending;  // after one frame
    std::string error;
    bool hasResult = false;
    // A list and not a flag, so that a callback that runs twice, or with the wrong status, shows
    // up.
    std::vector<AssetStatus> seenByCallback;
};

// Loads the key as T, steps one frame and notes the state on both sides of it. Each instantiation
// has the same signature, which lets the table of failures store it as a plain function pointer.
template <class T>
Outcome Probe(AssetCatalogue& catalogue, World& world, const std::string& key) {
    Outcome o;
    auto r = catalogue.LoadAsset<T>(key);
    // Writes into the local outcome by reference. It is expected to run inside the Frame call
    // below, while that object is alive.
    r.Completed([&](const AssetRequest<T>& done) { o.seenByCallback.push_back(done.status()); });
    o.right = r.status();
    world.Frame(1.0f / 60);
    o.after = r.status();
    o.error = r.error();
    o.hasResult = static_cast<bool>(r.result());
    return o;
}

struct Failure {
    const char* name;
    const char* key;
    // Picks the type the key is loaded as. This is how one row can ask for a JSON asset as text.
    Outcome (*probe)(AssetCatalogue&, World&, const std::string&);
    std::vector<std::string> parts;  // all must appear in the error
};

void PrintTo(const Failure& f, std::ostream* os) {
    *os << f.name;
}

class AssetFailures : public AssetCatalogueTest, public ::testing::WithParamInterface<Failure> {};

// The manifest is the same for all the cases, and each loads one key from a fresh catalogue. The
// bad entries do no harm until they are asked for: adding the manifest succeeds although
// missing.txt does not exist.
TEST_P(AssetFailures, FailOnTheNextFrameWithAnError) {
    // Cut off after the colon, so it cannot be parsed as JSON.
    folder.Write("bad.json", R"({"a": )");
    // A valid file, so the two cases aimed at it can fail only through the case of the key or the
    // type asked for.
    folder.Write("good.json", R"({"a": 1})");
    folder.Write("unknown_type.json", R"({"objects": [{"name": "Root", "components": [{"type": "Nope"}]}]})");
    // The component type is known and the file is well formed. Only the key in "sound" is wrong,
    // as the manifest does not list it.
    folder.Write(
        "bad_ref.json",
        R"({"objects": [{"name": "Root", "components": [{"type": "Marker", "sound": "Audio/None"}]}]})");
    // Sound as a list of objects, but a prefab must have exactly one root.
    folder.Write("two_roots.json", R"({"objects": [{"name": "One"}, {"name": "Two"}]})");
    AssetCatalogue& catalogue = AddCatalogue(R"([
        {"key": "Text/Missing", "path": "missing.txt", "kind": "text"},
        {"key": "Json/Bad", "path": "bad.json", "kind": "json"},
        {"key": "Json/Good", "path": "good.json", "kind": "json"},
        {"key": "Prefab/UnknownType", "path": "unknown_type.json", "kind": "prefab"},
        {"key": "Prefab/BadRef", "path": "bad_ref.json", "kind": "prefab"},
        {"key": "Prefab/TwoRoots", "path": "two_roots.json", "kind": "prefab"}])");

    const Outcome o = GetParam().probe(catalogue, world, GetParam().key);
    // Even an unknown key is reported through the request in the next frame, and not by an
    // exception or an immediate failure.
    EXPECT_EQ(o.right, AssetStatus::Pending);
    EXPECT_EQ(o.after, AssetStatus::Failed);
    EXPECT_FALSE(o.hasResult);
    EXPECT_THAT(o.seenByCallback, ElementsAre(AssetStatus::Failed));
    for (const std::string& part : GetParam().parts) EXPECT_THAT(o.error, HasSubstr(part));
    // A failed load must leave nothing behind that counts as loaded.
    EXPECT_EQ(catalogue.LoadedCount(), 0u);
}

// Each row gives a test name, the key, the type to load it as, and the parts the error must
// contain. "json/good" differs from the manifest's "Json/Good" only in case, and "Json/Good" asked
// for as a string fails on its kind although the file is fine.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetFailures,
    ::testing::Values(
        Failure{"UnknownKey", "Text/Nothing", &Probe<std::string>, {"no asset with the key 'Text/Nothing'"}},
        Failure{"KeyCaseMatters", "json/good", &Probe<Json>, {"no asset with the key 'json/good'"}},
        Failure{"MissingFile", "Text/Missing", &Probe<std::string>, {"asset 'Text/Missing'", "missing.txt"}},
        Failure{"BadJson", "Json/Bad", &Probe<Json>, {"asset 'Json/Bad'", "not valid JSON"}},
        Failure{"KindMismatch", "Json/Good", &Probe<std::string>, {"asset 'Json/Good'", "kind 'json'"}},
        Failure{
            "PrefabUnknownComponent", "Prefab/UnknownType", &Probe<Prefab>, {"Prefab/UnknownType", "'Nope'"}},
        Failure{
            "PrefabUnknownAssetKey", "Prefab/BadRef", &Probe<Prefab>, {"no asset with the key 'Audio/None'"}},
        Failure{"PrefabTwoRoots", "Prefab/TwoRoots", &Probe<Prefab>, {"exactly one root"}}),
    [](const auto& p) { return std::string(p.param.name); });

// --- labels ---------------------------------------------------------------------------------

TEST_F(AssetCatalogueTest, LabelLoadKeepsManifestOrder) {
    // Each file contains its own name, so the expected "Stage/Z=z" checks that key and content
    // belong together. Z, A, M is deliberately not alphabetical, so a sorted result would be
    // noticed.
    for (const char* name : {"z", "other", "a", "m"}) folder.Write(std::string(name) + ".txt", name);
    AssetCatalogue& catalogue = AddCatalogue(R"([
        {"key": "Stage/Z", "path": "z.txt", "kind": "text", "labels": ["Stage"]},
        {"key": "Other", "path": "other.txt", "kind": "text", "labels": ["Ui"]},
        {"key": "Stage/A", "path": "a.txt", "kind": "text", "labels": ["Ui", "Stage"]},
        {"key": "Stage/M", "path": "m.txt", "kind": "text", "labels": ["Stage"]}])");
    auto stage = catalogue.LoadAssetsByLabel<std::string>("Stage");
    EXPECT_EQ(stage.status(), AssetStatus::Pending);
    // Until the whole label is done the result is empty.
    EXPECT_TRUE(stage.result().empty());
    Frame();
    ASSERT_EQ(stage.status(), AssetStatus::Succeeded);
    std::vector<std::string> seen;
    for (const auto& h : stage.result()) seen.push_back(h.key() + "=" + *h);
    EXPECT_THAT(seen, ElementsAre("Stage/Z=z", "Stage/A=a", "Stage/M=m"));
    // Three assets carry the label. "Other" does not and must not be loaded along with them.
    EXPECT_EQ(catalogue.LoadedCount(), 3u);
}

TEST_F(AssetCatalogueTest, LabelLoadFailsNamingEachFailedAsset) {
    folder.Write("good.txt", "fine");
    folder.Write("data.json", "{}");
    AssetCatalogue& catalogue = AddCatalogue(R"([
        {"key": "Good", "path": "good.txt", "kind": "text", "labels": ["Broken", "Mixed"]},
        {"key": "Gone1", "path": "gone1.txt", "kind": "text", "labels": ["Broken"]},
        {"key": "Gone2", "path": "gone2.txt", "kind": "text", "labels": ["Broken"]},
        {"key": "Data", "path": "data.json", "kind": "json", "labels": ["Mixed"]}])");
    // Good loads, Gone1 and Gone2 have no file. One bad asset fails the whole label, and the error
    // must name both missing ones but not Good.
    auto broken = catalogue.LoadAssetsByLabel<std::string>("Broken");
    // Data exists but is JSON, and the label is loaded as text, so a wrong kind fails the label
    // just as a missing file does.
    auto mixed = catalogue.LoadAssetsByLabel<std::string>("Mixed");
    // A label that nothing carries is a failure and not a success with an empty list, so a
    // misspelt label is noticed.
    auto unknown = catalogue.LoadAssetsByLabel<std::string>("Nowhere");
    Frame();
    EXPECT_EQ(broken.status(), AssetStatus::Failed);
    EXPECT_THAT(broken.error(), HasSubstr("label 'Broken'"));
    EXPECT_THAT(broken.error(), HasSubstr("asset 'Gone1'"));
    EXPECT_THAT(broken.error(), HasSubstr("asset 'Gone2'"));
    EXPECT_THAT(broken.error(), Not(HasSubstr("'Good'")));
    // Good did load, but a failed label hands out no partial result.
    EXPECT_TRUE(broken.result().empty());
    EXPECT_EQ(mixed.status(), AssetStatus::Failed);
    EXPECT_THAT(mixed.error(), HasSubstr("asset 'Data' is of kind 'json'"));
    EXPECT_THAT(mixed.error(), Not(HasSubstr("'Good'")));
    EXPECT_EQ(unknown.status(), AssetStatus::Failed);
    EXPECT_THAT(unknown.error(), HasSubstr("no asset carries the label 'Nowhere'"));
}

// --- sharing and release --------------------------------------------------------------------

TEST_F(AssetCatalogueTest, LoadsShareOneAssetUntilNothingHoldsIt) {
    folder.Write("a.txt", "first");
    folder.Write("b.txt", "other");
    AssetCatalogue& catalogue = AddCatalogue(kTwoTexts);
    auto r1 = catalogue.LoadAsset<std::string>("A");
    auto r2 = catalogue.LoadAsset<std::string>("A");
    auto other = catalogue.LoadAsset<std::string>("B");
    Frame();
    // Handles are taken apart from the requests, so the two kinds of holder can be dropped one
    // after the other below.
    AssetHandle<std::string> h1 = r1.result();
    AssetHandle<std::string> h2 = r2.result();
    ASSERT_TRUE(h1);
    // Equal addresses show that the two requests share one object and not two copies of the same
    // text.
    EXPECT_EQ(h1.Get(), h2.Get());
    EXPECT_EQ(catalogue.LoadedCount(), 2u);

    // A loaded key still completes on a later frame, with the same asset.
    auto r3 = catalogue.LoadAsset<std::string>("A");
    EXPECT_EQ(r3.status(), AssetStatus::Pending);
    Frame();
    EXPECT_EQ(r3.result().Get(), h1.Get());

    // Assigning an empty request drops the hold the finished one had on B.
    other = {};
    EXPECT_EQ(catalogue.ReleaseUnusedAssets(), 1u);  // B: nothing holds it
    r1 = {};
    r2 = {};
    r3 = {};
    EXPECT_EQ(catalogue.ReleaseUnusedAssets(), 0u);  // handles hold A
    h1.Reset();
    h2.Reset();
    // Dropping the last handle does not unload the asset. It stays loaded until
    // ReleaseUnusedAssets is called.
    EXPECT_EQ(catalogue.LoadedCount(), 1u);
    EXPECT_EQ(catalogue.ReleaseUnusedAssets(), 1u);
    EXPECT_EQ(catalogue.LoadedCount(), 0u);

    // Released means loaded again from the file.
    folder.Write("a.txt", "second");
    auto again = catalogue.LoadAsset<std::string>("A");
    Frame();
    // The new text shows that the file was read again. An asset that was still kept would have
    // given "first".
    EXPECT_EQ(*again.result(), "second");
}

TEST_F(AssetCatalogueTest, RequestsKeepTheirAssetsAlive) {
    folder.Write("a.txt", "kept");
    folder.Write("b.txt", "b");
    AssetCatalogue& catalogue = AddCatalogue(kTwoTexts);
    auto done = catalogue.LoadAsset<std::string>("A");
    Frame();
    // Only an address to compare with later. A raw pointer does not keep the asset loaded.
    const std::string* first = done.result().Get();
    EXPECT_EQ(catalogue.ReleaseUnusedAssets(), 0u);  // the finished request holds it
    // The asset is loaded already, but this request is still waiting for its frame. Once the
    // finished request is dropped it is the sole holder.
    auto pending = catalogue.LoadAsset<std::string>("A");
    done = {};
    EXPECT_EQ(catalogue.ReleaseUnusedAssets(), 0u);  // so does one still waiting for its frame
    Frame();
    // The same address means that the asset was never unloaded and read again in between.
    EXPECT_EQ(pending.result().Get(), first);
}

// --- prefabs and custom kinds -----------------------------------------------------------------

TEST_F(AssetCatalogueTest, PrefabAssetCanBeInstantiated) {
    folder.Write("props/door.json", R"({"format": 1, "objects": [{"name": "Door", "components": [
        {"type": "Marker", "value": 7, "sound": "Audio/Creak"}], "children": [{"name": "Hinge"}]}]})");
    // The length is given because the third byte is zero: a string built from the literal alone
    // would end after two bytes.
    folder.Write("audio/creak.bin", std::string("\x01\x02\x00\x03", 4));
    AssetCatalogue& catalogue = AddCatalogue(R"([
        {"key": "Props/Door", "path": "props/door.json", "kind": "prefab"},
        {"key": "Audio/Creak", "path": "audio/creak.bin", "kind": "bytes"}])");
    auto door = catalogue.LoadAsset<Prefab>("Props/Door");
    auto creak = catalogue.LoadAsset<AssetBytes>("Audio/Creak");
    Frame();
    ASSERT_EQ(door.status(), AssetStatus::Succeeded) << door.error();
    // Two objects from one prefab, to show that instantiating does not use the prefab up and gives
    // separate objects.
    GameObject& a = world.Instantiate(*door.result());
    GameObject& b = world.Instantiate(*door.result());
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.name, "Door");
    ASSERT_NE(a.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(a.GetComponent<Marker>()->value, 7);
    // The reference keeps the key as written in the file. The sound itself is loaded separately
    // above.
    EXPECT_EQ(a.GetComponent<Marker>()->sound.key, "Audio/Creak");
    EXPECT_NE(world.Find("Door/Hinge"), nullptr);
    EXPECT_THAT(*creak.result(), ElementsAre(1, 2, 0, 3));
}

// The finished type of a kind whose decode yields something else, a plain string. It also notes
// when and where the finishing step ran.
struct Shouted {
    std::string text;
    std::uint64_t finishedInFrame = 0;
    std::thread::id finishedOn;
};

// A kind can have two steps: the first turns bytes into a string, and the second makes the final
// asset from it with access to the key and the world. The second must run on the main thread in
// the frame that completes the load.
TEST_F(AssetCatalogueTest, RegisteredKindFinishesOnTheMainThread) {
    folder.Write("hello.txt", "hello");
    auto& catalogue = world.AddSystem<AssetCatalogue>(world, AssetCatalogueOptions{});
    // The finished type comes first and the decoded type second. The kind is added before the
    // manifest that uses it.
    catalogue.kinds().Add<Shouted, std::string>(
        "shout",
        [](AssetBytes bytes, const std::string&) {
            // Works on the bytes alone and touches neither the world nor the test's variables, so
            // it may run on a worker.
            auto s = std::make_shared<std::string>(bytes.begin(), bytes.end());
            std::transform(s->begin(), s->end(), s->begin(),
                           [](char c) { return static_cast<char>(std::toupper(c)); });
            return s;
        },
        [](std::string& decoded, const AssetFinishContext& c) {
            // Adds the key to the decoded text, so "hello" under the key "Greeting" ends as "HELLO
            // Greeting".
            return std::make_shared<Shouted>(
                Shouted{decoded + " " + c.key, c.world.time().frameCount(), std::this_thread::get_id()});
        });
    EXPECT_THROW(catalogue.kinds().Add<std::string>("text", nullptr), std::invalid_argument);
    catalogue.AddManifest(WriteManifest(R"([{"key": "Greeting", "path": "hello.txt", "kind": "shout"}])"));
    auto r = catalogue.LoadAsset<Shouted>("Greeting");
    Frame();
    ASSERT_EQ(r.status(), AssetStatus::Succeeded) << r.error();
    EXPECT_EQ(r.result()->text, "HELLO Greeting");
    // The request is made before any frame, so a 1 here means that finishing took place in the
    // completing frame and not at the request.
    EXPECT_EQ(r.result()->finishedInFrame, 1u);
    EXPECT_EQ(r.result()->finishedOn, std::this_thread::get_id());
}

TEST_F(AssetCatalogueTest, ContainsIsExactAndChecksSceneData) {
    folder.Write("bell.bin", "x");
    AssetCatalogue& catalogue =
        AddCatalogue(R"([{"key": "Audio/Bell", "path": "bell.bin", "kind": "bytes"}])");
    EXPECT_TRUE(catalogue.Contains("Audio/Bell"));
    EXPECT_FALSE(catalogue.Contains("audio/bell"));
    // A trailing space makes a different key: nothing is trimmed and case is not ignored.
    EXPECT_FALSE(catalogue.Contains("Audio/Bell "));

    SceneFileOptions options = world.fileOptions();
    // Connects the scene parser to the catalogue, so that asset keys are checked while a scene is
    // parsed. Nothing is loaded in this test, so the answer comes from the manifest.
    options.hasAsset = [&catalogue](const std::string& key) { return catalogue.Contains(key); };
    // A scene with one Marker whose only variable part is the key, so the two parses below differ
    // in nothing else.
    const auto scene = [](const std::string& key) {
        return R"({"objects": [{"name": "A", "components": [{"type": "Marker", "sound": ")" + key +
               R"("}]}]})";
    };
    EXPECT_NO_THROW(ParseSceneFile(scene("Audio/Bell"), "scene.json", options));
    // A key missing from the manifest is refused at parse time with a DataError, before any object
    // exists.
    EXPECT_THROW(ParseSceneFile(scene("Audio/Gong"), "scene.json", options), DataError);
}

// --- templates --------------------------------------------------------------------------------

// A prefab whose root names the given keys.
std::string SpawnerPrefab(const std::string& name, const std::string& keys) {
    // The keys go in as they are, so the caller passes them quoted and separated by commas, for
    // instance R"("Effect/Burst", "Audio/Bang")". The name is passed without quotes.
    return R"({"objects": [{"name": ")" + name + R"(", "components": [{"type": "Spawner", "spawns": [)" +
           keys + "]}]}]}";
}

// Must begin with the opening bracket: a test below cuts off that first character to put another
// entry in front.
const char* const kStageAssets = R"([
    {"key": "Stage/Room", "path": "room.json", "kind": "prefab"},
    {"key": "Stage/Bomb", "path": "bomb.json", "kind": "prefab"},
    {"key": "Effect/Burst", "path": "burst.json", "kind": "prefab"},
    {"key": "Effect/Echo", "path": "echo.json", "kind": "prefab"},
    {"key": "Audio/Bang", "path": "bang.bin", "kind": "bytes"}])";

// Prefabs that name other prefabs, with a repeated key, a self-reference and a cycle, so that
// following the names must stop at what is already known.
class TemplateTest : public AssetCatalogueTest {
protected:
    TemplateTest() {
        // The room names the bomb twice and itself; the bomb names the burst and a sound; the burst
        // and the echo name each other.
        folder.Write("room.json", SpawnerPrefab("Room", R"("Stage/Bomb", "Stage/Room", "Stage/Bomb")"));
        folder.Write("bomb.json", SpawnerPrefab("Bomb", R"("Effect/Burst", "Audio/Bang")"));
        folder.Write("burst.json", SpawnerPrefab("Burst", R"("Effect/Echo")"));
        folder.Write("echo.json", SpawnerPrefab("Echo", R"("Effect/Burst")"));
        // The bomb's reference to this sound must be a known key, but it is of kind "bytes" and is
        // therefore not followed as a template.
        folder.Write("bang.bin", "!");
    }
};

// Only the room is requested. Its templates are followed from room to bomb to burst to echo, and
// the room completes when they are all there.
TEST_F(TemplateTest, PrefabCompletesWithEveryTemplateItNamesLoadedAndHeldUntilReleased) {
    AssetCatalogue& catalogue = AddCatalogue(kStageAssets);
    bool spawnedInCallback = false;
    auto room = catalogue.LoadAsset<Prefab>("Stage/Room");
    room.Completed([&](const AssetRequest<Prefab>&) {
        // What the room's objects spawn is there in the frame the room arrives.
        for (const char* key : {"Stage/Bomb", "Effect/Burst", "Effect/Echo"}) {
            AssetHandle<Prefab> t = catalogue.Loaded<Prefab>(key);
            // A failed ASSERT leaves only this lambda, so the flag below stays false and the check
            // after the frame fails as well.
            ASSERT_TRUE(t) << key;
            world.Instantiate(*t);
        }
        spawnedInCallback = true;
    });
    EXPECT_FALSE(catalogue.Loaded<Prefab>("Stage/Room"));  // never starts a load
    Frame();
    ASSERT_EQ(room.status(), AssetStatus::Succeeded) << room.error();
    EXPECT_TRUE(spawnedInCallback);
    // The room names the bomb, itself and the bomb again. The list keeps the order of first
    // mention and drops the repeat.
    EXPECT_THAT(room.result()->templateKeys(), ElementsAre("Stage/Bomb", "Stage/Room"));
    EXPECT_NE(world.Find("Echo"), nullptr);
    // Only prefabs are templates, and a key of another type is not handed out as one.
    EXPECT_FALSE(catalogue.Loaded<AssetBytes>("Audio/Bang"));
    // The bomb is loaded, but as a Prefab. Asked for as another type it gives an empty handle.
    EXPECT_FALSE(catalogue.Loaded<std::string>("Stage/Bomb"));
    // Room, bomb, burst and echo. The sound the bomb names is not among them.
    EXPECT_EQ(catalogue.LoadedCount(), 4u);

    EXPECT_EQ(catalogue.ReleaseUnusedAssets(), 0u);  // the request holds the room, the room the rest
    room = {};
    // The burst and the echo name each other, and the room names itself. Counting holders alone
    // would keep them for ever, so a release has to see that nothing outside holds them. The
    // objects spawned in the callback do not hold them either.
    EXPECT_EQ(catalogue.ReleaseUnusedAssets(), 4u);  // a cycle of templates does not keep itself
    EXPECT_EQ(catalogue.LoadedCount(), 0u);
}

TEST_F(TemplateTest, BadTemplateFailsThePrefabNamingTheChainAndTheField) {
    // Replaces the burst from the constructor with one whose integer field holds text. The fault
    // is two steps from the room: room to bomb to burst.
    folder.Write("burst.json",
                 R"({"objects": [{"name": "Burst", "components": [{"type": "Marker", "value": "x"}]}]})");
    AssetCatalogue& catalogue = AddCatalogue(kStageAssets);
    auto room = catalogue.LoadAsset<Prefab>("Stage/Room");
    Frame();
    ASSERT_EQ(room.status(), AssetStatus::Failed);
    // The error gives the path from the requested prefab to the bad one, then the file and the
    // field, so the place can be found without knowing what names what.
    EXPECT_THAT(room.error(),
                HasSubstr("asset 'Stage/Room': template 'Stage/Bomb': template 'Effect/Burst': "));
    EXPECT_THAT(room.error(), HasSubstr("burst.json"));
    EXPECT_THAT(room.error(), HasSubstr("value"));
    // Asked again, it fails again rather than handing out a room without its bomb's burst.
    auto again = catalogue.LoadAsset<Prefab>("Stage/Room");
    Frame();
    EXPECT_EQ(again.status(), AssetStatus::Failed);
}

// A prefab whose root places the given prefab.
std::string Placing(const std::string& name, const std::string& key) {
    // Unlike SpawnerPrefab, this takes a single key without quotes. The prefab is placed as a
    // child object and not named in a component field.
    return R"({"objects": [{"name": ")" + name + R"(", "children": [{"name": "Placed", "prefab": ")" + key +
           R"("}]}]})";
}

TEST_F(TemplateTest, PlacedPrefabLoadsWithTheFileAndBringsItsTemplates) {
    folder.Write("shelf.json", Placing("Shelf", "Stage/Bomb"));
    // Joins a new first entry to the stage list. The substr(1) removes the list's own bracket, as
    // the added text brings one, and the result is a single array.
    AssetCatalogue& catalogue =
        AddCatalogue(R"([{"key": "Stage/Shelf", "path": "shelf.json", "kind": "prefab"},)" +
                     std::string(kStageAssets).substr(1));
    auto shelf = catalogue.LoadAsset<Prefab>("Stage/Shelf");
    Frame();
    ASSERT_EQ(shelf.status(), AssetStatus::Succeeded) << shelf.error();
    // The child is read from the prefab's data and not from an object in the world, so this checks
    // what loading built.
    const ObjectDef& placed = shelf.result()->root().children.at(0);
    EXPECT_EQ(placed.name, "Placed");
    ASSERT_EQ(placed.components.size(), 1u);  // the bomb's tree, copied in
    // The placed bomb names the burst, which names the echo. Copying the bomb's tree into the
    // shelf must bring these along, or what it spawns would be missing.
    for (const char* key : {"Stage/Bomb", "Effect/Burst", "Effect/Echo"})
        EXPECT_TRUE(catalogue.Loaded<Prefab>(key)) << key;
}

// Placing copies one tree into another, so a cycle would never end and must fail. Templates that
// merely name each other, like the burst and the echo, are allowed.
TEST_F(TemplateTest, PrefabsPlacingEachOtherAreRefusedNamingTheCycle) {
    folder.Write("a.json", Placing("A", "Stage/B"));
    folder.Write("b.json", Placing("B", "Stage/A"));
    folder.Write("self.json", Placing("Self", "Stage/Self"));
    AssetCatalogue& catalogue = AddCatalogue(R"([
        {"key": "Stage/A", "path": "a.json", "kind": "prefab"},
        {"key": "Stage/B", "path": "b.json", "kind": "prefab"},
        {"key": "Stage/Self", "path": "self.json", "kind": "prefab"}])");
    auto a = catalogue.LoadAsset<Prefab>("Stage/A");
    auto self = catalogue.LoadAsset<Prefab>("Stage/Self");
    Frame();
    ASSERT_EQ(a.status(), AssetStatus::Failed);
    // The error names the object in both files at which the next prefab is placed, and then the
    // closed chain, which begins and ends with the requested key.
    EXPECT_THAT(a.error(), HasSubstr("a.json: object 'A/Placed': field 'prefab'"));
    EXPECT_THAT(a.error(), HasSubstr("b.json: object 'B/Placed': field 'prefab'"));
    EXPECT_THAT(a.error(), HasSubstr("cycle: 'Stage/A' -> 'Stage/B' -> 'Stage/A'"));
    ASSERT_EQ(self.status(), AssetStatus::Failed);
    // The shortest cycle, a prefab that places itself.
    EXPECT_THAT(self.error(), HasSubstr("cycle: 'Stage/Self' -> 'Stage/Self'"));
    EXPECT_EQ(catalogue.LoadedCount(), 0u);
}

TEST_F(TemplateTest, PrefabTemplateIsThereAtOnceWhenLoadedElseFromTheCompletingFrame) {
    AssetCatalogue& catalogue = AddCatalogue(kStageAssets);
    auto room = catalogue.LoadAsset<Prefab>("Stage/Room");
    Frame();
    PrefabTemplate preloaded;
    // The burst came in with the room, so Take finds it loaded and Get answers without a frame in
    // between.
    preloaded.Take(world, AssetRef{"Effect/Burst"});
    EXPECT_EQ(preloaded.Get(), catalogue.Loaded<Prefab>("Effect/Burst").Get());
    room = {};
    // Frees the room and the bomb. The burst stays because the holder has it, and the echo because
    // the burst names it.
    catalogue.ReleaseUnusedAssets();
    EXPECT_NE(preloaded.Get(), nullptr);     // the holder keeps its own
    EXPECT_EQ(catalogue.LoadedCount(), 2u);  // the burst and the echo it names

    PrefabTemplate late;
    // The bomb was released just above, so this holder has to start a load and stays empty until
    // the next frame.
    late.Take(world, AssetRef{"Stage/Bomb"});
    EXPECT_EQ(late.Get(), nullptr);
    auto gone = std::make_unique<PrefabTemplate>();
    gone->Take(world, AssetRef{"Stage/Bomb"});
    gone.reset();  // its request completes with no one to fill
    PrefabTemplate none;
    // A reference that names no asset leaves the holder empty and, as the last check shows, writes
    // nothing to the log.
    none.Take(world, AssetRef{});
    Frame();
    ASSERT_NE(late.Get(), nullptr);
    EXPECT_EQ(late.Get()->root().name, "Bomb");
    EXPECT_EQ(none.Get(), nullptr);
    EXPECT_TRUE(world.logLines().empty());
}

// --- callbacks ------------------------------------------------------------------------------

TEST_F(AssetCatalogueTest, CallbackMayLoadAgainAndDestroyObjects) {
    folder.Write("a.txt", "a");
    folder.Write("b.txt", "b");
    AssetCatalogue& catalogue = AddCatalogue(kTwoTexts);
    // A handle that becomes empty when its object is destroyed, so it can be tested afterwards
    // where a plain pointer could not.
    Handle<GameObject> doomed = &world.CreateGameObject("Doomed");
    std::vector<std::string> events;
    AssetRequest<std::string> second;
    // The request is a temporary and is dropped at once. The load and its callback go on without
    // it.
    catalogue.LoadAsset<std::string>("A").Completed([&](const AssetRequest<std::string>&) {
        events.push_back("A@" + std::to_string(FrameCount()));
        world.Destroy(*doomed);
        // A load started from inside a completion waits for the next frame, here B in frame 2, and
        // does not join the completions still under way.
        second = catalogue.LoadAsset<std::string>("B");
        second.Completed([&](const AssetRequest<std::string>& r) {
            events.push_back("B@" + std::to_string(FrameCount()) + ":" + *r.result());
        });
    });
    Frame();
    EXPECT_THAT(events, ElementsAre("A@1"));
    EXPECT_FALSE(doomed);
    EXPECT_EQ(second.status(), AssetStatus::Pending);
    Frame();
    EXPECT_THAT(events, ElementsAre("A@1", "B@2:b"));
}

// An exception from one callback is logged and stops neither the frame nor the callbacks after it.
TEST_F(AssetCatalogueTest, LateAndThrowingCallbacks) {
    folder.Write("a.txt", "a");
    folder.Write("b.txt", "b");
    AssetCatalogue& catalogue = AddCatalogue(kTwoTexts);
    std::vector<std::string> events;
    auto a = catalogue.LoadAsset<std::string>("A");
    a.Completed([](const AssetRequest<std::string>&) { throw std::runtime_error("boom"); });
    a.Completed(
        [&](const AssetRequest<std::string>&) { events.push_back("after@" + std::to_string(FrameCount())); });
    Frame();
    EXPECT_THAT(events, ElementsAre("after@1"));
    ASSERT_FALSE(world.logLines().empty());
    EXPECT_THAT(world.logLines().back(), HasSubstr("boom"));

    // Added to a finished request: still not inside the call, but at the next frame.
    a.Completed([&](const AssetRequest<std::string>& r) {
        // Expected at "@2": the callback is added between frames 1 and 2, after the request had
        // already finished in frame 1.
        events.push_back("late@" + std::to_string(FrameCount()) + ":" + *r.result());
    });
    EXPECT_THAT(events, ElementsAre("after@1"));
    Frame();
    // The second frame shows that the late callback runs once and is then gone.
    Frame();
    EXPECT_THAT(events, ElementsAre("after@1", "late@2:a"));
    // A request made by default belongs to no load, so a callback on it could never run. Adding
    // one throws instead of being silently lost.
    EXPECT_THROW(AssetRequest<std::string>().Completed([](const AssetRequest<std::string>&) {}),
                 std::logic_error);
}

struct Waiter : Component {
    // Both pointers must be set before the first frame, since Start uses them then.
    AssetCatalogue* catalogue = nullptr;
    std::vector<std::string>* events = nullptr;
    void Start() override { StartSequence(Run()); }
    Task Run() {
        // The request lives in the coroutine's own frame, so the reference the condition keeps
        // stays valid while the sequence is suspended.
        auto r = catalogue->LoadAsset<std::string>("A");
        co_await Until([&r] { return r.IsDone(); });
        events->push_back(*r.result() + "@" + std::to_string(world().time().frameCount()));
    }
};

TEST_F(AssetCatalogueTest, SequenceWaitsWithUntil) {
    folder.Write("a.txt", "a");
    folder.Write("b.txt", "b");
    AssetCatalogue& catalogue = AddCatalogue(kTwoTexts);
    std::vector<std::string> events;
    Waiter& w = world.CreateGameObject("Waiter").AddComponent<Waiter>();
    w.catalogue = &catalogue;
    w.events = &events;
    // Nothing can have arrived yet: a request made in Start of frame 1 completes in frame 2 at the
    // earliest, which gives "a@2".
    Frame();  // Start requests in frame 1
    EXPECT_TRUE(events.empty());
    Frame();
    EXPECT_THAT(events, ElementsAre("a@2"));
}

// --- awaiting in a sequence -----------------------------------------------------------------

// Starts a test's sequence in Start, so that it runs as game code's does.
struct Sequencer : Component {
    // The coroutine is usually a lambda whose captures live in the closure and not in the
    // coroutine's frame. Keeping the closure in the component keeps those captures valid across
    // each co_await.
    std::function<Task(Sequencer&)> body;
    void Start() override { StartSequence(body(*this)); }
};

// Sequences that co_await a request directly instead of polling it. The JSON file is cut short, so
// loading it always fails.
class AwaitedRequest : public AssetCatalogueTest {
protected:
    AwaitedRequest() {
        folder.Write("a.txt", "alpha");
        folder.Write("bad.json", R"({"a": )");
    }
    AssetCatalogue& Catalogue(AssetCatalogueOptions options = {}) {
        return AddCatalogue(R"([{"key": "A", "path": "a.txt", "kind": "text", "labels": ["Texts"]},
                                {"key": "Json/Bad", "path": "bad.json", "kind": "json"}])",
                            options);
    }
    Sequencer& Run(std::function<Task(Sequencer&)> body) {
        Sequencer& s = world.CreateGameObject("Sequencer").AddComponent<Sequencer>();
        // Set after the component is added, which is in time because Start does not run until the
        // next frame.
        s.body = std::move(body);
        return s;
    }
    std::string At() const { return "@" + std::to_string(FrameCount()); }
    // Counts over the whole log since the world was made, so a later check includes the earlier
    // lines.
    int LogCount(const std::string& part) const {
        return static_cast<int>(
            std::count_if(world.logLines().begin(), world.logLines().end(),
                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    std::vector<std::string> events;
};

// The request is made in Start of frame 1 and completes in frame 2, and the sequence must resume
// in that same frame, after the Completed callback. A failure resumes it too, with the status to
// tell the difference.
TEST_F(AwaitedRequest, ResumesInTheFrameTheRequestCompletesSucceededOrFailed) {
    struct Case {
        const char* key;
        const char* expected;
    };
    for (const Case& c :
         {Case{"A", "Succeeded alpha"}, Case{"Missing", "Failed -"}, Case{"Json/Bad", "Failed -"}}) {
        SCOPED_TRACE(c.key);
        // A world for each case, so that its frames count from 1 again and the expected "@2" holds
        // for all three.
        World local(registry);
        AssetCatalogue& catalogue = local.AddSystem<AssetCatalogue>(local, WriteManifest(R"([
            {"key": "A", "path": "a.txt", "kind": "text"}, {"key": "Json/Bad", "path": "bad.json", "kind": "json"}])"));
        std::vector<std::string> seen;
        const auto frame = [&local] { return std::to_string(local.time().frameCount()); };
        Sequencer& s = local.CreateGameObject("Sequencer").AddComponent<Sequencer>();
        s.body = [&, key = std::string(c.key)](Sequencer&) -> Task {
            AssetRequest<std::string> request = catalogue.LoadAsset<std::string>(key);
            request.Completed(
                [&](const AssetRequest<std::string>&) { seen.push_back("completed@" + frame()); });
            // The await gives back the request itself, so status, result and error are read from
            // it in the usual way.
            const AssetRequest<std::string> done = co_await request;
            seen.push_back(std::string(done.Succeeded() ? "Succeeded " : "Failed ") +
                           (done.result() ? *done.result() : "-") + "@" + frame());
        };
        for (int i = 0; i < 3; ++i) local.Frame(1.0f / 60);
        // The order of the two entries is part of the check: callbacks run first, then the waiting
        // sequence.
        EXPECT_THAT(seen, ElementsAre("completed@2", std::string(c.expected) + "@2"));
    }
}

TEST_F(AwaitedRequest, WaitsForASlowLoadAndResumesWithItsCompletion) {
    folder.Write("g.txt", "slow");
    AssetCatalogue& catalogue = AddGatedCatalogue(R"([{"key": "G", "path": "g.txt", "kind": "gated"}])",
                                                  {AssetCompletionPolicy::WhenReady, 1});
    // The worker decides which frame completes the load, so the test notes the frame in the
    // callback and compares, instead of expecting a fixed number.
    std::string completedAt;
    Run([&](Sequencer&) -> Task {
        auto request = catalogue.LoadAsset<std::string>("G");
        request.Completed([&](const AssetRequest<std::string>&) { completedAt = At(); });
        const auto done = co_await request;
        events.push_back(*done.result() + At());
    });
    Frame();  // the request is made in Start
    // Must come after the first frame, because the request is made there. Before it there would be
    // no decode to wait for.
    gate.WaitUntilStarted(1);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(events.empty());
    gate.Open();
    // Steps frames until the sequence has resumed, with a limit so that a lost wake-up ends in a
    // failed check.
    for (int i = 0; i < 200 && events.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frame();
    }
    ASSERT_THAT(events, ElementsAre(HasSubstr("slow@")));
    EXPECT_EQ(events[0], "slow" + completedAt);
}

TEST_F(AwaitedRequest, TemporaryRequestsDoneRequestsAndLabels) {
    AssetCatalogue& catalogue = Catalogue();
    // Completes in frame 1, before the sequence starts in frame 2. The first await therefore costs
    // no frame and gives "alpha@2", and the next two cost one each, giving "@3" and "@4".
    AssetRequest<std::string> early = catalogue.LoadAsset<std::string>("A");
    Frame();
    ASSERT_TRUE(early.IsDone());
    Run([&](Sequencer&) -> Task {
        // Done already: no wait at all.
        events.push_back(*(co_await early).result() + At());
        // A request awaited as it is made.
        events.push_back(*(co_await catalogue.LoadAsset<std::string>("A")).result() + At());
        const LabelRequest<std::string> texts = co_await catalogue.LoadAssetsByLabel<std::string>("Texts");
        events.push_back(std::to_string(texts.result().size()) + " by label" + At());
        // An empty request has nothing to wait for: the await returns in the same frame, still 4,
        // and the request does not count as succeeded.
        const AssetRequest<std::string> empty = co_await AssetRequest<std::string>();
        events.push_back(std::string(empty.Succeeded() ? "empty succeeded" : "empty failed") + At());
    });
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_THAT(events, ElementsAre("alpha@2", "alpha@3", "1 by label@4", "empty failed@4"));
    // Awaiting the empty request must not put a failure line in the log.
    EXPECT_EQ(LogCount("failed"), 0);
}

// A sequence that awaits may ignore the status, so the catalogue logs the failure itself, but once
// for each request and not once for each waiter.
TEST_F(AwaitedRequest, AFailureIsLoggedOnceHoweverManyWaitForIt) {
    AssetCatalogue& catalogue = Catalogue();
    AssetRequest<Json> bad = catalogue.LoadAsset<Json>("Json/Bad");
    int heard = 0;
    bad.Completed([&](const AssetRequest<Json>&) { ++heard; });
    bad.Completed([&](const AssetRequest<Json>&) { ++heard; });
    for (const char* name : {"first", "second"})
        Run([&, name](Sequencer&) -> Task {
            const auto done = co_await bad;
            events.push_back(std::string(name) + (done.Succeeded() ? " succeeded" : " failed") + At());
        });
    for (int i = 0; i < 3; ++i) Frame();
    // Requested before the first frame, so completed in it.
    EXPECT_THAT(events, ElementsAre("first failed@1", "second failed@1"));
    // The two listeners still hear of the failure. The log line comes on top of the callbacks and
    // does not replace them.
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(LogCount("asset request 'Json/Bad' failed: asset 'Json/Bad': not valid JSON"), 1);

    // Awaited again once done: no second line.
    Run([&](Sequencer&) -> Task {
        co_await bad;
        events.push_back("late" + At());
    });
    Frame();
    // Three frames have run, so the new sequence starts in frame 4 and goes on at once, as the
    // request is long done.
    EXPECT_EQ(events.back(), "late@4");
    EXPECT_EQ(LogCount("'Json/Bad' failed"), 1);

    // Nothing awaits it: the listeners' business, no line from the catalogue.
    catalogue.LoadAsset<Json>("Json/Bad").Completed([&](const AssetRequest<Json>&) { ++heard; });
    Frame();
    Frame();
    // Two from the first request and one from this one. With a listener but no waiter the log
    // count stays at 1.
    EXPECT_EQ(heard, 3);
    EXPECT_EQ(LogCount("'Json/Bad' failed"), 1);
}

// A sequence must not resume once its owner is gone or inactive, but its load goes on, and the
// failure is still logged although nobody is left to receive it.
TEST_F(AwaitedRequest, EndsWithItsOwnerDestroyedOrDeactivated) {
    for (const bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        World local(registry);
        AssetCatalogue& catalogue = local.AddSystem<AssetCatalogue>(local, WriteManifest(R"([
            {"key": "A", "path": "a.txt", "kind": "text"}])"));
        int resumed = 0;
        // Kept outside the sequence, so the status can be read after the sequence has ended.
        AssetRequest<std::string> missing;
        GameObject& owner = local.CreateGameObject("Owner");
        owner.AddComponent<Sequencer>().body = [&](Sequencer&) -> Task {
            missing = catalogue.LoadAsset<std::string>("Missing");
            co_await missing;
            ++resumed;
        };
        local.Frame(1.0f / 60);
        // Confirms that the sequence is suspended at its await before the owner is taken away.
        // Otherwise the checks below would prove nothing.
        EXPECT_EQ(local.sequences().RunningCount(), 1u);
        if (destroy) {
            local.Destroy(owner);
        } else {
            owner.SetActive(false);
        }
        for (int i = 0; i < 3; ++i) local.Frame(1.0f / 60);
        EXPECT_EQ(resumed, 0);
        // The sequence is ended and not merely left waiting for ever.
        EXPECT_EQ(local.sequences().RunningCount(), 0u);
        // The load itself still failed, and says so once.
        EXPECT_EQ(missing.status(), AssetStatus::Failed);
        // Compares whole lines, so a second line or a different wording would fail the check.
        EXPECT_EQ(std::count_if(local.logLines().begin(), local.logLines().end(),
                                [](const std::string& l) {
                                    return l ==
                                           "asset request 'Missing' failed: no asset with the key 'Missing'";
                                }),
                  1);
    }
}

// --- shutdown -------------------------------------------------------------------------------

TEST_F(AssetCatalogueTest, DestroyedWithLoadsInFlightCallsNothing) {
    for (const char* name : {"g1", "g2", "g3"}) folder.Write(std::string(name) + ".txt", name);
    // Owned by the test and not added to the world as a system, so that it can be destroyed while
    // the world lives on.
    auto catalogue =
        std::make_unique<AssetCatalogue>(world, AssetCatalogueOptions{AssetCompletionPolicy::WhenReady, 1});
    RegisterGated(*catalogue);
    catalogue->AddManifest(WriteManifest(R"([
        {"key": "G1", "path": "g1.txt", "kind": "gated", "labels": ["All"]},
        {"key": "G2", "path": "g2.txt", "kind": "gated", "labels": ["All"]},
        {"key": "G3", "path": "g3.txt", "kind": "gated", "labels": ["All"]}])"));
    int calls = 0;
    auto one = catalogue->LoadAsset<std::string>("G1");
    // Covers G1 as well, so one asset is awaited by a single request and by a label request when
    // the catalogue goes.
    auto all = catalogue->LoadAssetsByLabel<std::string>("All");
    one.Completed([&](const AssetRequest<std::string>&) { ++calls; });
    all.Completed([&](const LabelRequest<std::string>&) { ++calls; });
    gate.WaitUntilStarted(1);  // the worker is inside a decode; the others are queued
    {
        // If the destructor waits for the decode in progress, only another thread can open the
        // gate. The block also joins that thread before the checks.
        std::jthread opener = gate.OpenSoon();
        catalogue.reset();
    }
    EXPECT_EQ(calls, 0);
    // The requests outlive the catalogue. They end as Failed with an error that says why, so code
    // that polls them does not wait for ever.
    EXPECT_EQ(one.status(), AssetStatus::Failed);
    EXPECT_THAT(all.error(), HasSubstr("destroyed"));
    one.Completed([&](const AssetRequest<std::string>&) { ++calls; });
    Frame();
    // A callback added after the catalogue is gone is dropped: neither the call itself nor a later
    // frame runs it.
    EXPECT_EQ(calls, 0);
}

TEST_F(AssetCatalogueTest, WorldTeardownDropsPendingCallbacks) {
    folder.Write("a.txt", "a");
    folder.Write("b.txt", "b");
    const std::string manifest = WriteManifest(kTwoTexts);
    int calls = 0;
    // Declared outside the block so that it outlives the world and can still be read.
    AssetRequest<std::string> kept;
    {
        World local(registry);
        AssetCatalogue& catalogue = local.AddSystem<AssetCatalogue>(local, manifest);
        kept = catalogue.LoadAsset<std::string>("A");
        kept.Completed([&](const AssetRequest<std::string>&) { ++calls; });
        // No asset carries this label, so the request would fail in the next frame. No frame
        // comes, and its callback must be dropped as well.
        catalogue.LoadAssetsByLabel<std::string>("None").Completed(
            [&](const LabelRequest<std::string>&) { ++calls; });
    }
    // The callbacks refer to things that may already be half torn down, so ending the world must
    // not run them. The kept request still turns to Failed.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(kept.status(), AssetStatus::Failed);
}

}  // namespace
}  // namespace ew
