// Scene and prefab files: every kind of field, and the refusal of malformed files as a whole.
#include "CoreTest.h"
#include "platform/core/DataFile.h"

namespace ew::test {
namespace {

// Files spell these values as strings through the name table in DescribeFields, so "Angry" becomes
// Mood::Angry and a name missing from that table, such as "Happy", has to be refused.
enum class Mood { Calm, Angry, Sleepy };

// One field of every supported kind.
class FieldProbe : public Component {
public:
    // The plain defaults from here down to the identity rotation differ from what kEveryField
    // holds (0 against 7 here), so a field the loader skips shows up as a failed check instead of
    // passing by chance.
    int count = 0;
    float speed = 0;
    double precise = 0;
    bool flag = false;
    std::string text;
    Vec2 v2{0};
    Vec3 v3{0};
    Vec4 v4{0};
    // Identity until a file sets it. The file form is three angles in degrees, and [0, 90, 0] has
    // to turn kForward onto +X.
    Quat turn{1, 0, 0, 0};
    Color tint;
    Color hex;
    Color hexAlpha;
    Mood mood = Mood::Calm;
    std::vector<int> numbers;
    std::vector<std::string> words;
    std::vector<Vec3> points;
    // Two masks because the file has two spellings: this one takes a list of layer names, maskBits
    // takes the bits as one number.
    LayerMask mask;
    LayerMask maskBits;
    AssetRef asset;
    // Starts with a key so that the null in kEveryField has to clear it. With an empty default, a
    // loader that ignored null would pass as well.
    AssetRef noAsset{"preset"};
    // References are written as {"ref": id}. A GameObject handle has to end up at the object with
    // that id, while the Marker handle below has to end up at the Marker component on that object.
    Handle<GameObject> target;
    Handle<Marker> marker;
    std::vector<Handle<GameObject>> targets;

    // Ties each JSON key to a member. A key that is not listed, such as "sped", is refused, and
    // the "field '...'" texts in kBadFiles repeat these names, so renaming a key means changing
    // both the JSON and the expected messages. A new kind of field needs an entry here, a value in
    // kEveryField and a check in ExpectEveryFieldRead.
    static void DescribeFields(FieldList<FieldProbe>& f) {
        f.Field("count", &FieldProbe::count)
            .Field("speed", &FieldProbe::speed)
            .Field("precise", &FieldProbe::precise)
            .Field("flag", &FieldProbe::flag)
            .Field("text", &FieldProbe::text)
            .Field("v2", &FieldProbe::v2)
            .Field("v3", &FieldProbe::v3)
            .Field("v4", &FieldProbe::v4)
            .Field("turn", &FieldProbe::turn)
            .Field("tint", &FieldProbe::tint)
            .Field("hex", &FieldProbe::hex)
            .Field("hexAlpha", &FieldProbe::hexAlpha)
            .Enum("mood", &FieldProbe::mood,
                  {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}, {"Sleepy", Mood::Sleepy}})
            .Field("numbers", &FieldProbe::numbers)
            .Field("words", &FieldProbe::words)
            .Field("points", &FieldProbe::points)
            .Field("mask", &FieldProbe::mask)
            .Field("maskBits", &FieldProbe::maskBits)
            .Field("asset", &FieldProbe::asset)
            .Field("noAsset", &FieldProbe::noAsset)
            .Field("target", &FieldProbe::target)
            .Field("marker", &FieldProbe::marker)
            .Field("targets", &FieldProbe::targets);
    }
};

// Shared by the scene, prefab and asset key tests, with its values mirrored one by one in
// ExpectEveryFieldRead. It must keep a single root, since a prefab with more is refused. The ids
// mix a number and a string on purpose, and the root's component refers to "kid" before the text
// reaches that child, so forward references are covered too.
constexpr const char* kEveryField = R"({"format": 1, "objects": [
  {"id": 1, "name": "Root", "tag": "Player", "layer": "UI", "active": true,
   "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
   "components": [{"type": "FieldProbe", "count": 7, "speed": 2.5, "precise": 0.125, "flag": true,
                   "text": "hello", "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "turn": [0, 90, 0],
                   "tint": [0.5, 0.25, 1], "hex": "#FF8000", "hexAlpha": "#00000080", "mood": "Angry",
                   "numbers": [1, 2, 3], "words": ["a", "b"], "points": [[1, 0, 0], [0, 1, 0]],
                   "mask": ["Default", "UI", "Water"], "maskBits": 5, "asset": "sounds/door", "noAsset": null,
                   "target": {"ref": "kid"}, "marker": {"ref": "kid"},
                   "targets": [{"ref": 1}, {"ref": "kid"}, null]}],
   "children": [{"id": "kid", "name": "Kid", "layer": 9, "active": false,
                 "components": [{"type": "Marker", "enabled": false, "label": "KidMarker"}]}]}]})";

class SceneFileTest : public CoreTest {
protected:
    // Done in the constructor so that the parameterized tests derived from this fixture get it as
    // well. Without it every file that uses FieldProbe would be refused for an unknown component
    // type, and the field faults would never be reached.
    SceneFileTest() { registry.Register<FieldProbe>("FieldProbe"); }
};

// Checks one loaded copy of kEveryField, whether it came from a scene or from a prefab. The ASSERT
// lines leave only this helper, not the calling test; they guard the pointers and list items that
// are read after them.
void ExpectEveryFieldRead(const GameObject& root) {
    EXPECT_EQ(root.name, "Root");
    EXPECT_EQ(root.tag, "Player");
    EXPECT_EQ(root.layer(), LayerTable::kUI);
    EXPECT_TRUE(root.activeSelf());
    const Transform& t = root.transform();
    EXPECT_EQ(t.localPosition(), Vec3(1, 2, 3));
    // Rotations are compared by where they send the forward direction, with a small tolerance,
    // because turning degrees into a quaternion rounds. 90 degrees about Y has to give +X.
    EXPECT_LT(glm::length(t.forward() - Vec3(1, 0, 0)), 1e-5f);
    EXPECT_EQ(t.localScale(), Vec3(2, 2, 2));

    const FieldProbe* p = root.GetComponent<FieldProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 7);
    EXPECT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->precise, 0.125);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->text, "hello");
    EXPECT_EQ(p->v2, Vec2(1, 2));
    EXPECT_EQ(p->v3, Vec3(1, 2, 3));
    EXPECT_EQ(p->v4, Vec4(1, 2, 3, 4));
    EXPECT_LT(glm::length(p->turn * kForward - Vec3(1, 0, 0)), 1e-5f);
    // Three numbers in the file leave alpha at 1.
    EXPECT_EQ(p->tint, (Color{0.5f, 0.25f, 1, 1}));
    // Each pair of hex digits is divided by 255: FF gives 1, 80 is 128 and gives about 0.502, 00
    // gives 0. With six digits alpha is 1.
    EXPECT_EQ(p->hex, (Color{1, 128 / 255.0f, 0, 1}));
    // With eight digits the last pair is alpha, so #00000080 is black at 128/255.
    EXPECT_EQ(p->hexAlpha, (Color{0, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(p->mood, Mood::Angry);
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p->words, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(p->points, (std::vector<Vec3>{{1, 0, 0}, {0, 1, 0}}));
    // The three names set bits 0, 5 and 8, that is 1 + 32 + 256 = 289.
    EXPECT_EQ(p->mask.bits, (1u << 0) | (1u << 5) | (1u << 8));
    EXPECT_TRUE(p->mask.Contains(8));
    EXPECT_FALSE(p->mask.Contains(9));
    // A number is taken as the bits themselves: 5 is binary 101, meaning layers 0 and 2, not layer
    // 5.
    EXPECT_EQ(p->maskBits.bits, 5u);
    EXPECT_EQ(p->asset.key, "sounds/door");
    EXPECT_TRUE(p->noAsset.empty());

    ASSERT_EQ(t.childCount(), 1u);
    const GameObject& kid = t.GetChild(0)->gameObject();
    EXPECT_EQ(kid.layer(), 9);
    EXPECT_FALSE(kid.activeSelf());
    const Marker* kidMarker = kid.GetComponent<Marker>();
    ASSERT_NE(kidMarker, nullptr);
    EXPECT_FALSE(kidMarker->enabled());
    EXPECT_EQ(kidMarker->label, "KidMarker");
    // Compared by address, not by name. With two instances alive this is what catches a handle
    // that points at the other instance's Kid.
    EXPECT_EQ(p->target.Get(), &kid);
    EXPECT_EQ(p->marker.Get(), kidMarker);
    ASSERT_EQ(p->targets.size(), 3u);
    // Found by the numeric id 1, and the next item by the string id "kid"; both kinds have to work
    // in the same list.
    EXPECT_EQ(p->targets[0].Get(), &root);
    EXPECT_EQ(p->targets[1].Get(), &kid);
    // A null in a list keeps its place as an empty handle, which is why the size above is 3 and
    // not 2.
    EXPECT_FALSE(p->targets[2]);
}

TEST_F(SceneFileTest, SceneReadsEveryKindOfField) {
    world.scenes().AddBuiltin("Everything", kEveryField);
    world.LoadSceneNow("Everything");
    // Has to stop the test on failure, because front() on an empty list is undefined.
    ASSERT_EQ(world.RootObjects().size(), 1u);
    ExpectEveryFieldRead(*world.RootObjects().front());
}

// One parsed prefab is instantiated twice, so its references have to be resolved anew for each
// instance. If they were bound once, the second root's target would lead to the first root's Kid
// and the address checks in ExpectEveryFieldRead would fail.
TEST_F(SceneFileTest, EachPrefabInstanceReferencesItsOwnObjects) {
    const Prefab prefab = Prefab::FromText(kEveryField, "prefabs/everything.json", world.fileOptions());
    GameObject& first = world.Instantiate(prefab);
    GameObject& second = world.Instantiate(prefab);
    ExpectEveryFieldRead(first);
    ExpectEveryFieldRead(second);
    EXPECT_NE(first.GetComponent<FieldProbe>()->target.Get(),
              second.GetComponent<FieldProbe>()->target.Get());
}

// A refers to B, which comes later in the file, and B refers back to A. No order of building the
// roots one at a time could satisfy both, so the references can only be filled in once both
// objects are known.
TEST_F(SceneFileTest, ReferencesReachAcrossTheRootsOfAScene) {
    world.scenes().AddBuiltin("Pair", R"({"objects": [
        {"id": "a", "name": "A",
         "components": [{"type": "Linker", "target": {"ref": "b"}, "marker": {"ref": "b"}}]},
        {"id": "b", "name": "B",
         "components": [{"type": "Marker"}, {"type": "Linker", "target": {"ref": "a"}}]}]})");
    world.LoadSceneNow("Pair");
    GameObject* a = world.Find("A");
    GameObject* b = world.Find("B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetComponent<Linker>()->target.Get(), b);
    EXPECT_EQ(a->GetComponent<Linker>()->marker.Get(), b->GetComponent<Marker>());
    EXPECT_EQ(b->GetComponent<Linker>()->target.Get(), a);
}

// A comes first in the file and its Awake runs before B's, yet it must already see its link to B.
// The Recorder also stands before the Linker on A, so a loader that filled in components one by
// one, waking each in turn, would be caught.
TEST_F(SceneFileTest, FieldsAreSetBeforeAnyAwakeOfTheFile) {
    world.scenes().AddBuiltin("Pair", R"({"objects": [
        {"id": "a", "name": "A",
         "components": [{"type": "Recorder"}, {"type": "Linker", "target": {"ref": "b"}}]},
        {"id": "b", "name": "B", "components": [{"type": "Recorder", "label": "Second"}]}]})");
    std::string seenInAwake;
    On("A.Awake", [&](Component& c) {
        const Linker* l = c.gameObject().GetComponent<Linker>();
        // Writing "nothing" for an empty handle tells an unresolved reference apart from a
        // callback that never ran, which would leave the string untouched.
        seenInAwake = l->target ? l->target->name : "nothing";
    });
    world.LoadSceneNow("Pair");
    EXPECT_EQ(seenInAwake, "B");
    // B's Recorder carries the label "Second", so its entries use that name instead of the
    // object's. Each object gets Awake and OnEnable together, in file order.
    EXPECT_EQ(log, (Log{"A.Awake", "A.OnEnable", "Second.Awake", "Second.OnEnable"}));
}

TEST_F(SceneFileTest, AssetKeysAreCheckedWhenTheOptionsCanCheckThem) {
    SceneFileOptions options = world.fileOptions();
    // Accepts a single key. The null noAsset in kEveryField must still pass the parse below, so an
    // empty reference does not count as a missing asset.
    options.hasAsset = [](const std::string& key) { return key == "sounds/door"; };
    EXPECT_NO_THROW(ParseSceneFile(kEveryField, "levels/assets.json", options));
    const std::string missing =
        R"({"objects": [{"name": "Root", "components": [{"type": "FieldProbe", "asset": "sounds/gone"}]}]})";
    try {
        ParseSceneFile(missing, "levels/assets.json", options);
        // Reached only when the parse does not throw. The try block takes the place of
        // EXPECT_THROW because the message itself is checked: it has to name the file, the field
        // and the key.
        ADD_FAILURE() << "accepted a missing asset";
    } catch (const DataError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("levels/assets.json"), std::string::npos) << what;
        EXPECT_NE(what.find("field 'asset'"), std::string::npos) << what;
        EXPECT_NE(what.find("sounds/gone"), std::string::npos) << what;
    }
}

TEST_F(SceneFileTest, PrefabNeedsExactlyOneRoot) {
    // Tries both sides of the rule: two roots and none at all.
    for (const char* text : {R"({"objects": [{"name": "A"}, {"name": "B"}]})", R"({"objects": []})"}) {
        try {
            Prefab::FromText(text, "prefabs/pair.json", world.fileOptions());
            ADD_FAILURE() << "accepted " << text;
        } catch (const DataError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("prefabs/pair.json"), std::string::npos) << what;
            EXPECT_NE(what.find("one root"), std::string::npos) << what;
        }
    }
    // The refusal comes from FromText, before anything is instantiated, so the world must still be
    // empty.
    EXPECT_EQ(world.ObjectCount(), 0u);
}

// One row of the fault tables: a file that must be refused, and the pieces of text its error
// message has to contain. The name becomes part of the test's name, so it must be unique within
// its table and use only letters, digits and underscores.
struct BadFile {
    const char* name;
    std::string text;
    std::vector<std::string> mentions;  // besides the file name
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// BadFile. It prints the row's name in place of the whole struct, whose text can be thousands of
// brackets long.
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

// A file with one good object before the bad part, so that a half-done load would show.
std::string WithGoodObjectFirst(const std::string& objects) {
    // The comma after the first object is already in place, so the argument must hold at least one
    // object; an empty one would leave a trailing comma and make the JSON itself invalid.
    return R"({"format": 1, "objects": [{"name": "Early", "components": [{"type": "Recorder"}]}, )" +
           objects + "]}";
}

// A scene whose lists and objects nest exactly `levels` deep (at least 2): level 1 is the file's
// object, 2 its "objects" list, then one object named "N" and its children list per two levels.
std::string NestedScene(int levels) {
    std::string text = R"({"objects": [)";
    std::string tail = "]}";
    int depth = 2;
    // Each round opens an object and its children list, two levels, and adds the matching closers
    // to the tail. For 5 levels it runs once, taking depth from 2 to 4, and stops because 6 is
    // over 5.
    for (; depth + 2 <= levels; depth += 2) {
        text += R"({"name": "N", "children": [)";
        tail = "]}" + tail;
    }
    // An odd count has one level left over, filled by an object without children. An even count
    // ends in an empty children list instead, so NestedScene(4) holds one object and
    // NestedScene(5) two.
    if (depth < levels) text += R"({"name": "N"})";
    return text + tail;
}

// The argument is a whole key and value pair, such as "speed": 1e39, not just the value. It lands
// in the first component of the first object, which is why the expected paths begin with
// objects[0].components[0].
std::string FieldHolding(const std::string& value) {
    return R"({"objects": [{"name": "Root", "components": [{"type": "FieldProbe", )" + value + "}]}]}";
}

TEST_F(SceneFileTest, NestingUpToTheLimitIsBuilt) {
    world.scenes().AddBuiltin("Deep", NestedScene(kMaxJsonDepth));
    world.LoadSceneNow("Deep");
    // Two levels go to the file's object and its list, and each further pair is one object: a
    // limit of 256 gives (256 - 2) / 2 = 127. The formula holds for an even limit only, as an odd
    // one would add a last object without children.
    EXPECT_EQ(world.ObjectCount(), static_cast<std::size_t>((kMaxJsonDepth - 2) / 2));
    EXPECT_EQ(world.activeSceneName(), "Deep");
}

// Each row runs through both tests below: once through the parser alone, to check the message, and
// once through a world with a scene already loaded, to check that nothing changed.
class MalformedFileTest : public SceneFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(MalformedFileTest, IsRefusedNamingFileObjectAndField) {
    const BadFile& c = GetParam();
    try {
        ParseSceneFile(c.text, "levels/broken.json", world.fileOptions());
        ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("levels/broken.json"), std::string::npos) << what;
        // Uses EXPECT, so one run reports every piece missing from the message, together with the
        // full message.
        for (const std::string& m : c.mentions)
            EXPECT_NE(what.find(m), std::string::npos) << m << " in: " << what;
    }
}

TEST_P(MalformedFileTest, FailedLoadLeavesTheCurrentSceneUntouched) {
    world.scenes().AddBuiltin("Good",
                              R"({"objects": [{"name": "Keeper", "components": [{"type": "Recorder"}]}]})");
    world.LoadSceneNow("Good");
    GameObject* keeper = world.Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    // Follows this very object, so a Keeper that was destroyed and built again under the same name
    // would not pass.
    Handle<GameObject> handle(keeper);
    log.clear();

    // Adding the text does not parse it into a refusal; the error is expected from LoadScene, at
    // the request itself and not later when the frame ends.
    world.scenes().AddBuiltin("Broken", GetParam().text);
    EXPECT_THROW(world.LoadScene("Broken"), DataError);
    // A switch left waiting by the failed request would be carried out in this frame, so the
    // checks have to come after it.
    world.Frame(kStep);
    EXPECT_EQ(world.activeSceneName(), "Good");
    EXPECT_EQ(world.ObjectCount(), 1u);
    EXPECT_TRUE(handle);
    // The complete log of a normal first frame. An OnDisable or OnDestroy from Keeper, or any
    // entry from the "Early" object of the late faults, would break the match.
    EXPECT_EQ(log, (Log{"Keeper.Start", "Keeper.FixedUpdate", "Keeper.Update", "Keeper.LateUpdate"}));
}

// Each row has one fault. List items count from 0, so the "x" in [1, "x"] is item 1. Faults found
// by the reader are named by a path such as objects[0].components[0].speed, later ones by object,
// component and field. The nesting rows leave the path's quote open because the path goes on.
// Limits are tried from just outside: 2147483648 is one above the largest int, 1e39 fits a double
// but not a float, 1e400 fits neither. 18446744073709551615 would turn into -1 if wrapped to 64
// signed bits, and so look like a valid int.
const std::vector<BadFile> kBadFiles = {
    {"NotJson", R"({"objects": [)", {"not valid JSON"}},
    {"NotAnObject", "[1, 2]", {"JSON object"}},
    {"UnknownTopLevelKey", R"({"objects": [], "objets": []})", {"field 'objets'", "unknown key"}},
    {"UnsupportedFormat", R"({"format": 2, "objects": []})", {"field 'format'"}},
    {"ObjectsNotAList", R"({"objects": {}})", {"field 'objects'"}},
    {"MissingName", R"({"objects": [{"id": 1}]})", {"field 'name'"}},
    {"UnknownObjectKey",
     R"({"objects": [{"name": "Root", "colour": "red"}]})",
     {"object 'Root'", "field 'colour'", "unknown key"}},
    {"UnknownTransformKey",
     R"({"objects": [{"name": "Root", "transform": {"size": [1, 1, 1]}}]})",
     {"object 'Root'", "field 'transform.size'"}},
    {"ShortPosition",
     R"({"objects": [{"name": "Root", "transform": {"position": [1, 2]}}]})",
     {"object 'Root'", "field 'transform.position'"}},
    {"UnknownComponentType",
     R"({"objects": [{"name": "Root", "children": [{"name": "Kid", "components": [{"type": "Nope"}]}]}]})",
     {"object 'Root/Kid'", "field 'components'", "unknown component type 'Nope'"}},
    {"ComponentWithoutType",
     R"({"objects": [{"name": "Root", "components": [{"speed": 1}]}]})",
     {"object 'Root'", "field 'components'"}},
    {"UnknownField",
     R"({"objects": [{"name": "Root", "components": [{"type": "FieldProbe", "sped": 1}]}]})",
     {"object 'Root'", "component 'FieldProbe'", "field 'sped'"}},
    {"NumberExpected",
     R"({"objects": [{"name": "Root", "components": [{"type": "FieldProbe", "speed": "fast"}]}]})",
     {"object 'Root'", "field 'speed'", "number"}},
    {"WholeNumberExpected",
     R"({"objects": [{"name": "Root", "components": [{"type": "FieldProbe", "count": 1.5}]}]})",
     {"field 'count'", "whole number"}},
    {"BoolExpected",
     R"({"objects": [{"name": "Root", "components": [{"type": "FieldProbe", "flag": 1}]}]})",
     {"field 'flag'"}},
    {"StringExpected",
     R"({"objects": [{"name": "Root", "components": [{"type": "FieldProbe", "text": 3}]}]})",
     {"field 'text'"}},
    {"ShortVector",
     R"({"objects": [{"name": "Root", "components": [{"type": "FieldProbe", "v3": [1, 2]}]}]})",
     {"field 'v3'"}},
    {"BadHexColour",
     R"({"objects": [{"name": "Root", "components": [{"type": "FieldProbe", "hex": "#12345"}]}]})",
     {"field 'hex'"}},
    {"UnknownEnumValue",
     R"({"objects": [{"name": "Root", "components": [{"type": "FieldProbe", "mood": "Happy"}]}]})",
     {"field 'mood'", "Happy"}},
    {"BadListItem",
     R"({"objects": [{"name": "Root", "components": [{"type": "FieldProbe", "numbers": [1, "x"]}]}]})",
     {"field 'numbers'", "item 1"}},
    {"AssetKeyNotAString",
     R"({"objects": [{"name": "Root", "components": [{"type": "FieldProbe", "asset": 5}]}]})",
     {"field 'asset'"}},
    {"EnabledNotABool",
     R"({"objects": [{"name": "Root", "components": [{"type": "FieldProbe", "enabled": "yes"}]}]})",
     {"field 'enabled'"}},
    {"DanglingObjectRef",
     R"({"objects": [{"name": "Root", "components": [{"type": "FieldProbe", "target": {"ref": 9}}]}]})",
     {"object 'Root'", "field 'target'", "no object with id 9"}},
    {"DanglingRefInAList",
     R"({"objects": [{"name": "Root",
                     "components": [{"type": "FieldProbe", "targets": [null, {"ref": "x"}]}]}]})",
     {"field 'targets'", "item 1", "x"}},
    {"RefToObjectWithoutTheComponent",
     R"({"objects": [{"id": 1, "name": "Root",
                     "components": [{"type": "FieldProbe", "marker": {"ref": 1}}]}]})",
     {"object 'Root'", "field 'marker'", "no component"}},
    {"RefNotAReference",
     R"({"objects": [{"name": "Root", "components": [{"type": "FieldProbe", "target": "Root"}]}]})",
     {"field 'target'"}},
    {"DuplicateId",
     R"({"objects": [{"id": 1, "name": "First"},
                    {"name": "Holder", "children": [{"id": 1, "name": "Second"}]}]})",
     {"object 'Holder/Second'", "field 'id'", "used twice"}},
    {"UnknownLayerName",
     R"({"objects": [{"name": "Root", "children": [{"name": "Kid", "layer": "Lava"}]}]})",
     {"object 'Root/Kid'", "field 'layer'", "unknown layer 'Lava'"}},
    {"LayerOutOfRange",
     R"({"objects": [{"name": "Root", "layer": 32}]})",
     {"object 'Root'", "field 'layer'"}},
    {"UnknownLayerInMask",
     R"({"objects": [{"name": "Root", "components": [{"type": "FieldProbe", "mask": ["Water", "Lava"]}]}]})",
     {"field 'mask'", "unknown layer 'Lava'"}},
    {"EmptyTag", R"({"objects": [{"name": "Root", "tag": ""}]})", {"object 'Root'", "field 'tag'"}},
    {"ActiveNotABool",
     R"({"objects": [{"name": "Root", "active": 1}]})",
     {"object 'Root'", "field 'active'"}},
    // Numbers no double holds are refused by the reader, which names where they stand.
    {"NumberTooLarge", FieldHolding(R"("speed": 1e400)"),
     {"field 'objects[0].components[0].speed'", "1e400", "out of range"}},
    {"NegativeNumberTooLarge", FieldHolding(R"("v3": [0, -1e400, 0])"),
     {"field 'objects[0].components[0].v3[1]'", "-1e400", "out of range"}},
    {"PositionTooLarge",
     R"({"objects": [{"name": "Root", "transform": {"position": [1e400, 0, 0]}}]})",
     {"field 'objects[0].transform.position[0]'", "out of range"}},
    // Doubles that the field's type cannot hold.
    {"FloatFieldTooLarge", FieldHolding(R"("speed": 1e39)"), {"object 'Root'", "field 'speed'", "out of range"}},
    {"FloatListTooLarge", FieldHolding(R"("points": [[0, 0, -4e38]])"), {"object 'Root'", "field 'points'"}},
    {"IntFieldTooLarge", FieldHolding(R"("count": 2147483648)"), {"field 'count'", "2147483647"}},
    {"IntFieldTooSmall", FieldHolding(R"("count": -2147483649)"), {"field 'count'", "-2147483648"}},
    {"IntFieldBeyondInt64", FieldHolding(R"("count": 18446744073709551615)"), {"field 'count'"}},
    // The checks walk the tree recursively: the reader bounds its depth before they see it.
    {"NestedTooDeep", NestedScene(10'000), {"field 'objects[0].children[0].children", "deeper than 256"}},
    {"NestedOneTooDeep", NestedScene(kMaxJsonDepth + 1), {"deeper than 256"}},
    {"FieldNestedTooDeep", FieldHolding(R"("numbers": )" + std::string(10'000, '[') + std::string(10'000, ']')),
     {"field 'objects[0].components[0].numbers", "deeper than 256"}},
};

// The same faults after a good object, as a loader that builds while it reads would half-load them.
const std::vector<BadFile> kLateBadFiles = {
    {"LateDanglingRef",
     WithGoodObjectFirst(R"({"name": "Late", "components": [{"type": "FieldProbe", "target": {"ref": 9}}]})"),
     {"object 'Late'", "field 'target'"}},
    {"LateUnknownType",
     WithGoodObjectFirst(
         R"({"name": "Late", "children": [{"name": "Kid", "components": [{"type": "Nope"}]}]})"),
     {"object 'Late/Kid'", "unknown component type 'Nope'"}},
    {"LateUnknownLayer",
     WithGoodObjectFirst(R"({"name": "Late", "layer": "Lava"})"),
     {"object 'Late'", "field 'layer'"}},
};

// The prefix and the row's name together form the test name, for example
// Faults/MalformedFileTest.IsRefusedNamingFileObjectAndField/NotJson, so a single fault can be run
// with a filter.
INSTANTIATE_TEST_SUITE_P(Faults, MalformedFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& p) {
                             return std::string(p.param.name);
                         });
// A separate prefix lets the late rows run through the same two tests without their names clashing
// with the first table.
INSTANTIATE_TEST_SUITE_P(LateFaults, MalformedFileTest, ::testing::ValuesIn(kLateBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
}  // namespace ew::test
