// Prefabs placed in scene and prefab files: the copy, its own ids, overrides and refusals.
#include <map>

#include "CoreTest.h"

namespace ew::test {
namespace {

// The lamp's root points at its own bulb; the shelf places a lamp and points at it.
const std::map<std::string, std::string> kPlaceable = {
    {"Prop/Lamp", R"({"objects": [
      {"id": 1, "name": "Lamp", "tag": "Prop", "transform": {"position": [0, 5, 0], "scale": [3, 3, 3]},
       "components": [{"type": "Marker", "label": "lamp"},
                      {"type": "Linker", "target": {"ref": 2}, "marker": {"ref": 2}, "targets": [{"ref": 1}],
                       "weight": 1}],
       "children": [{"id": 2, "name": "Bulb", "components": [{"type": "Marker", "label": "bulb"}]},
                    {"name": "Glow", "components": [{"type": "Recorder"}]}]}]})"},
    {"Prop/Shelf", R"({"objects": [
      {"id": 1, "name": "Shelf", "components": [{"type": "Linker", "target": {"ref": "top"}}],
       "children": [{"id": "top", "name": "TopLamp", "prefab": "Prop/Lamp", "transform": {"position": [0, 2, 0]},
                     "overrides": [{"object": "Bulb", "type": "Marker", "label": "top"}]}]}]})"},
    // Two markers on one object, a linker between them: an index counts only the markers.
    {"Prop/Twin", R"({"objects": [
      {"name": "Twin", "components": [{"type": "Marker", "label": "first"}, {"type": "Linker"},
                                      {"type": "Marker", "label": "second"}]}]})"},
};

// Stands in for a directory of prefab files. Build parses a room with options whose lookup turns
// the texts in kPlaceable into prefabs on demand, and then makes a live copy of the room for the
// test to look at.
class PrefabInstanceTest : public CoreTest {
protected:
    PrefabInstanceTest() {
        // The lookup is set on the fixture's own options. Those returned by world.fileOptions()
        // stay without one, which the last test of the file relies on.
        options = world.fileOptions();
        // Three outcomes are possible: a prefab, null for a key nobody has, or a DataError for a
        // prefab that exists but cannot be read. The parser must report the last two differently.
        options.findPrefab = [this](const std::string& key) -> const Prefab* {
            if (key == "Prop/Broken") throw DataError("broken.json: object 'X': field 'y': bad");
            auto text = kPlaceable.find(key);
            if (text == kPlaceable.end()) return nullptr;
            // Each text is parsed at the first request and then reused. The lookup can call
            // itself: parsing Prop/Shelf asks for Prop/Lamp and adds a second entry meanwhile.
            // That leaves the iterator valid, as inserting into a std::map does not move its other
            // entries; a vector would not give this guarantee.
            auto [it, added] = loaded.try_emplace(key);
            // The same options are passed on, so a prefab that places another prefab finds it
            // through this lookup too.
            if (added) it->second = Prefab::FromText(text->second, key + ".json", options);
            return &it->second;
        };
    }

    // Wraps the given object text into a complete scene file called room.json, the name the error
    // checks look for. The parsed result is kept in the prefab member, which the next call
    // replaces, while the returned object belongs to the world.
    GameObject& Build(const std::string& objects) {
        prefab = Prefab(ParseSceneFile(R"({"objects": [)" + objects + "]}", "room.json", options));
        return world.Instantiate(prefab);
    }

    // Looks among the direct children only and returns the first with that name. It throws when
    // there is none, so a missing child ends the test with a clear message and callers need no
    // null check.
    static GameObject& Child(GameObject& go, const std::string& name) {
        for (std::size_t i = 0; i < go.transform().childCount(); ++i)
            if (GameObject& c = go.transform().GetChild(i)->gameObject(); c.name == name) return c;
        throw std::out_of_range(go.name + " has no child " + name);
    }

    SceneFileOptions options;
    // Owns the prefabs that the lookup hands out as pointers, so its entries have to stay in place
    // while a file is being parsed.
    std::map<std::string, Prefab> loaded;
    Prefab prefab;
};

// Left gives a full transform and Right none, so the two show what an instance replaces and what
// it inherits. The loop then checks in both that the lamp's own references lead to that copy's
// bulb and root.
TEST_F(PrefabInstanceTest, EachInstanceIsThePrefabsTreeWithItsOwnNamePlacementAndReferences) {
    // The room's ids 1 and 2 are also the lamp's: each copy must still point into itself.
    GameObject& room = Build(R"({"id": 1, "name": "Room", "children": [
        {"id": 2, "name": "Left", "prefab": "Prop/Lamp",
         "transform": {"position": [-4, 0, 0], "rotation": [0, 90, 0], "scale": [1, 2, 1]}},
        {"id": 3, "name": "Right", "prefab": "Prop/Lamp"},
        {"name": "Switch", "components": [{"type": "Linker", "target": {"ref": 2}, "marker": {"ref": 3}}]}]})");
    GameObject& left = Child(room, "Left");
    GameObject& right = Child(room, "Right");
    for (GameObject* lamp : {&left, &right}) {
        EXPECT_EQ(lamp->tag, "Prop");
        const Linker* link = lamp->GetComponent<Linker>();
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->target.Get(), &Child(*lamp, "Bulb"));
        EXPECT_EQ(link->marker.Get(), Child(*lamp, "Bulb").GetComponent<Marker>());
        ASSERT_EQ(link->targets.size(), 1u);
        EXPECT_EQ(link->targets[0].Get(), lamp);
        EXPECT_EQ(link->weight, 1.0f);
    }
    // Position and scale are taken over from the file unchanged and can be compared exactly; the
    // forward direction comes out of a rotation and needs a tolerance.
    EXPECT_EQ(left.transform().localPosition(), Vec3(-4, 0, 0));
    EXPECT_LT(glm::length(left.transform().forward() - Vec3(1, 0, 0)), 1e-5f);
    EXPECT_EQ(left.transform().localScale(), Vec3(1, 2, 1));
    // What the instance does not give stays as the prefab has it.
    EXPECT_EQ(right.transform().localPosition(), Vec3(0, 5, 0));
    EXPECT_EQ(right.transform().localScale(), Vec3(3, 3, 3));
    // The room's references reach the instances by the ids the room gave them.
    const Linker* sw = Child(room, "Switch").GetComponent<Linker>();
    // In the room, ref 2 means Left, while inside the lamp's file ref 2 means Bulb. For the
    // marker, ref 3 leads to the Marker on the root of Right.
    EXPECT_EQ(sw->target.Get(), &left);
    EXPECT_EQ(sw->marker.Get(), right.GetComponent<Marker>());
}

// An override without "object" addresses the instance's root, one with it an object below the
// root. With "type" it changes fields of that component, without it the object's own, such as
// active and tag. Keys written directly on the instance, such as layer, belong to its root.
TEST_F(PrefabInstanceTest, OverridesChangeTheNamedFieldsOfThatInstanceOnly) {
    GameObject& room = Build(R"({"id": "room", "name": "Room", "children": [
        {"name": "Dim", "prefab": "Prop/Lamp", "tag": "Dim", "layer": 9, "active": false,
         "overrides": [{"type": "Linker", "weight": 0.25, "target": {"ref": "room"}},
                       {"object": "Bulb", "type": "Marker", "label": "dim", "enabled": false},
                       {"object": "Glow", "active": false, "tag": "Off"}]},
        {"name": "Plain", "prefab": "Prop/Lamp"}]})");
    GameObject& dim = Child(room, "Dim");
    EXPECT_EQ(dim.tag, "Dim");
    EXPECT_EQ(dim.layer(), 9);
    EXPECT_FALSE(dim.activeSelf());
    const Linker* link = dim.GetComponent<Linker>();
    EXPECT_EQ(link->weight, 0.25f);
    EXPECT_EQ(link->target.Get(), &room);  // a reference of the room's file
    EXPECT_EQ(link->marker.Get(), Child(dim, "Bulb").GetComponent<Marker>());  // not overridden
    const Marker* bulb = Child(dim, "Bulb").GetComponent<Marker>();
    EXPECT_EQ(bulb->label, "dim");
    EXPECT_FALSE(bulb->enabled());
    EXPECT_FALSE(Child(dim, "Glow").activeSelf());
    EXPECT_EQ(Child(dim, "Glow").tag, "Off");

    GameObject& plain = Child(room, "Plain");
    EXPECT_EQ(plain.GetComponent<Linker>()->weight, 1.0f);
    EXPECT_EQ(Child(plain, "Bulb").GetComponent<Marker>()->label, "bulb");
    EXPECT_TRUE(Child(plain, "Glow").activeSelf());
    // The cached prefab itself must still say "bulb". Were the override written into it, each
    // later instance of the lamp would start out with "dim".
    EXPECT_EQ(loaded.at("Prop/Lamp").root().children.at(0).components.at(0).fields["label"], "bulb");
}

// Two levels are at work: the shelf's file overrides the label of the lamp it places, and the room
// then reaches through the shelf into that same lamp with the path "TopLamp/Glow". Neither may
// undo the other.
TEST_F(PrefabInstanceTest, InstancesNestAndOverridesReachIntoTheInnerOnes) {
    GameObject& shelf = Build(R"({"name": "Pantry", "prefab": "Prop/Shelf",
        "overrides": [{"object": "TopLamp/Glow", "active": false}]})");
    EXPECT_EQ(shelf.name, "Pantry");
    GameObject& top = Child(shelf, "TopLamp");
    // The shelf refers to its lamp by the id "top", and this must still lead to the lamp of this
    // copy although the shelf is itself an instance here.
    EXPECT_EQ(shelf.GetComponent<Linker>()->target.Get(), &top);
    EXPECT_EQ(top.transform().localPosition(), Vec3(0, 2, 0));
    EXPECT_EQ(top.GetComponent<Linker>()->target.Get(), &Child(top, "Bulb"));
    // The label comes from the override in the shelf's own file; the lamp's file says "bulb".
    EXPECT_EQ(Child(top, "Bulb").GetComponent<Marker>()->label, "top");
    EXPECT_FALSE(Child(top, "Glow").activeSelf());
}

// The twin's components are Marker, Linker, Marker, so index 1 must mean the third component, the
// second Marker. A plain position in the component list would hit the Linker.
TEST_F(PrefabInstanceTest, AnIndexPicksTheNthComponentOfTheTypeAndLeftOutPicksTheFirst) {
    struct Case {
        const char* overrides;
        std::vector<std::string> labels;  // of the instance's markers, in order
        bool secondEnabled;
    };
    // The first two rows show that leaving the index out equals index 0. The last one addresses
    // the second marker before the first, so the entries must not depend on being listed in
    // component order.
    const std::vector<Case> cases = {
        {R"([{"type": "Marker", "label": "a"}])", {"a", "second"}, true},
        {R"([{"type": "Marker", "index": 0, "label": "a"}])", {"a", "second"}, true},
        {R"([{"type": "Marker", "index": 1, "label": "b", "enabled": false}])", {"first", "b"}, false},
        {R"([{"type": "Marker", "index": 1, "label": "b"}, {"type": "Marker", "label": "a"}])", {"a", "b"}, true},
    };
    for (const Case& c : cases) {
        // Adds the row's override text to a failure message, since the rows share one test.
        SCOPED_TRACE(c.overrides);
        GameObject& twin = Build(std::string(R"({"name": "T", "prefab": "Prop/Twin", "overrides": )") +
                                 c.overrides + "}");
        const std::vector<Marker*> markers = twin.GetComponents<Marker>();
        // Stops the test if a marker is missing, because both are indexed below.
        ASSERT_EQ(markers.size(), 2u);
        EXPECT_EQ(markers[0]->label, c.labels[0]);
        EXPECT_EQ(markers[1]->label, c.labels[1]);
        EXPECT_TRUE(markers[0]->enabled());
        EXPECT_EQ(markers[1]->enabled(), c.secondEnabled);
    }
}

// One faulty instance. The object text is placed in a file after a good instance, and each string
// in mentions must occur in the message of the resulting error.
struct BadInstance {
    const char* name;
    std::string object;
    std::vector<std::string> mentions;  // besides the file name
};

// Lets GoogleTest show the case by name, since it cannot print the struct's members itself.
void PrintTo(const BadInstance& c, std::ostream* os) {
    *os << c.name;
}

class BadInstanceTest : public PrefabInstanceTest, public ::testing::WithParamInterface<BadInstance> {};

// Catches the error by hand instead of using EXPECT_THROW, because the message is what is tested:
// it has to lead the author of a file to the right place. Another exception type would escape the
// catch and fail the test.
TEST_P(BadInstanceTest, IsRefusedNamingFileObjectAndField) {
    const BadInstance& c = GetParam();
    // A good instance comes first, so that a half-read file would show.
    const std::string text = R"({"objects": [{"name": "Early", "prefab": "Prop/Lamp"}, )" + c.object + "]}";
    try {
        ParseSceneFile(text, "room.json", options);
        // Reached only when the faulty file was read without an error.
        ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("room.json: "), std::string::npos) << what;
        for (const std::string& m : c.mentions)
            EXPECT_NE(what.find(m), std::string::npos) << m << " in: " << what;
    }
    // The refusal must leave nothing in the world, not even the good instance called Early.
    EXPECT_EQ(world.ObjectCount(), 0u);
}

// The paths in the messages use the instance's name, so a bulb of L is 'L/Bulb' and not
// 'Lamp/Bulb'; an object without a name appears as '?'. In OverrideRefToNothing the lamp does have
// an id 2, but references in an override are looked up in the file that places the instance, which
// has none. Prop/Twin has two Markers and one Linker, so index 2 of the first and index 1 of the
// second are each just past the end.
const std::vector<BadInstance> kBadInstances = {
    {"UnknownKey",
     R"({"name": "L", "prefab": "Prop/Nope"})",
     {"object 'L'", "field 'prefab'", "no prefab with the key 'Prop/Nope'"}},
    {"KeyNotAString", R"({"name": "L", "prefab": 7})", {"object 'L'", "field 'prefab'"}},
    {"PrefabThatCannotLoad",
     R"({"name": "L", "prefab": "Prop/Broken"})",
     {"object 'L'", "field 'prefab'", "prefab 'Prop/Broken': broken.json"}},
    {"UnknownOverrideField",
     R"({"name": "L", "prefab": "Prop/Lamp", "overrides": [{"type": "Linker", "wieght": 2}]})",
     {"object 'L': component 'Linker'", "field 'wieght'", "not a field of Linker"}},
    {"WrongOverrideValue",
     R"({"name": "L", "prefab": "Prop/Lamp", "overrides": [{"object": "Bulb", "type": "Marker", "label": 3}]})",
     {"object 'L/Bulb': component 'Marker'", "field 'label'"}},
    {"OverrideRefToNothing",
     R"({"name": "L", "prefab": "Prop/Lamp", "overrides": [{"type": "Linker", "target": {"ref": 2}}]})",
     {"object 'L': component 'Linker'", "field 'target'"}},
    {"OverrideOfAbsentComponent",
     R"({"name": "L", "prefab": "Prop/Lamp", "overrides": [{"object": "Glow", "type": "Marker", "label": "x"}]})",
     {"object 'L/Glow'", "field 'type'", "no component 'Marker'"}},
    {"OverrideIndexPastTheLast",
     R"({"name": "L", "prefab": "Prop/Twin", "overrides": [{"type": "Marker", "index": 2, "label": "x"}]})",
     {"object 'L': component 'Marker'", "field 'index'", "index 2 is past the last", "has 2 of this type"}},
    {"OverrideIndexOfASingleComponent",
     R"({"name": "L", "prefab": "Prop/Twin", "overrides": [{"type": "Linker", "index": 1, "weight": 2}]})",
     {"object 'L': component 'Linker'", "field 'index'", "index 1"}},
    {"OverrideIndexNegative",
     R"({"name": "L", "prefab": "Prop/Twin", "overrides": [{"type": "Marker", "index": -1}]})",
     {"object 'L': component 'Marker'", "field 'index'", "0 or more"}},
    {"OverrideIndexNotWhole",
     R"({"name": "L", "prefab": "Prop/Twin", "overrides": [{"type": "Marker", "index": 0.5}]})",
     {"object 'L': component 'Marker'", "field 'index'", "whole number"}},
    {"OverrideIndexWithoutType",
     R"({"name": "L", "prefab": "Prop/Twin", "overrides": [{"index": 1, "active": false}]})",
     {"object 'L'", "field 'index'", "\"type\""}},
    {"OverrideOfUnknownType",
     R"({"name": "L", "prefab": "Prop/Lamp", "overrides": [{"type": "Nope"}]})",
     {"object 'L'", "field 'type'", "unknown component type 'Nope'"}},
    {"OverrideFieldWithoutType",
     R"({"name": "L", "prefab": "Prop/Lamp", "overrides": [{"weight": 2}]})",
     {"object 'L'", "field 'weight'", "\"type\""}},
    {"OverrideOfUnknownObject",
     R"({"name": "L", "prefab": "Prop/Lamp", "overrides": [{"object": "Bulb/Filament", "active": false}]})",
     {"object 'L'", "field 'overrides[0].object'", "no object 'Bulb/Filament'"}},
    {"OverridesNotAList",
     R"({"name": "L", "prefab": "Prop/Lamp", "overrides": {"type": "Linker"}})",
     {"object 'L'", "field 'overrides'"}},
    {"ChildrenOfItsOwn",
     R"({"name": "L", "prefab": "Prop/Lamp", "children": [{"name": "Extra"}]})",
     {"object 'L'", "field 'children'"}},
    {"UnknownInstanceKey",
     R"({"name": "L", "prefab": "Prop/Lamp", "colour": 1})",
     {"object 'L'", "field 'colour'", "unknown key"}},
    {"InnerInstanceWithoutName",
     R"({"name": "Box", "children": [{"prefab": "Prop/Lamp"}]})",
     {"object 'Box/?'", "field 'name'"}},
};

INSTANTIATE_TEST_SUITE_P(Faults, BadInstanceTest, ::testing::ValuesIn(kBadInstances),
                         [](const ::testing::TestParamInfo<BadInstance>& p) {
                             // The case names are single words because GoogleTest builds the
                             // test's name from them.
                             return std::string(p.param.name);
                         });

// The key would be known to the fixture's lookup, but these options carry none, so the parser
// cannot resolve any instance. It must report this at the "prefab" field like other faults, with
// file, object and field in one string.
TEST_F(PrefabInstanceTest, FileReadWithoutAPrefabLookupRefusesInstances) {
    try {
        ParseSceneFile(R"({"objects": [{"name": "L", "prefab": "Prop/Lamp"}]})", "room.json",
                       world.fileOptions());
        ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("room.json: object 'L': field 'prefab'"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace ew::test
