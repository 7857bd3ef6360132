// Finding objects by tag, name, path and component type; the layer table.
#include "CoreTest.h"

namespace ew::test {
namespace {

// Builds two small trees, Door/Hinge/Pin and an inactive Shelf with a second Hinge. Members are
// initialized in the order they are declared, so a parent has to stay above its children, and that
// order is also the creation order the searches are checked against.
class FindTest : public CoreTest {
protected:
    FindTest()
        : door(world.CreateGameObject("Door")),
          hinge(world.CreateGameObject("Hinge", &door.transform())),
          pin(world.CreateGameObject("Pin", &hinge.transform())),
          shelf(world.CreateGameObject("Shelf")),
          spare(world.CreateGameObject("Hinge", &shelf.transform())) {
        door.tag = "Exit";
        spare.tag = "Exit";
        // Spare stays switched on itself but counts as inactive through its parent, which is what
        // hides it from the default searches.
        shelf.SetActive(false);
    }
    GameObject& door;
    GameObject& hinge;
    GameObject& pin;
    GameObject& shelf;
    GameObject& spare;  // a second "Hinge", under an inactive parent
};

TEST_F(FindTest, TagsFindActiveObjectsOnly) {
    EXPECT_EQ(world.FindWithTag("Exit"), &door);
    EXPECT_EQ(world.FindGameObjectsWithTag("Exit"), (std::vector<GameObject*>{&door}));
    shelf.SetActive(true);
    // Results come in creation order: door was made before spare.
    EXPECT_EQ(world.FindGameObjectsWithTag("Exit"), (std::vector<GameObject*>{&door, &spare}));
    door.SetActive(false);
    EXPECT_EQ(world.FindWithTag("Exit"), &spare);
    EXPECT_EQ(world.FindWithTag("Nothing"), nullptr);
    EXPECT_TRUE(world.FindGameObjectsWithTag("Nothing").empty());
    // An object that was given no tag answers to "Untagged".
    EXPECT_TRUE(pin.CompareTag("Untagged"));
}

TEST_F(FindTest, ByNameAndByPath) {
    EXPECT_EQ(world.Find("Hinge"), &hinge);
    EXPECT_EQ(world.Find("Door/Hinge/Pin"), &pin);
    EXPECT_EQ(world.Find("Door/Hinge"), &hinge);
    // A path must name each level: Pin is a grandchild of Door, not a child.
    EXPECT_EQ(world.Find("Door/Pin"), nullptr);
    EXPECT_EQ(world.Find("Hinge/Pin"), nullptr);  // a path starts at a root
    EXPECT_EQ(world.Find("Nobody"), nullptr);

    EXPECT_EQ(world.Find("Shelf/Hinge"), nullptr);
    EXPECT_EQ(world.Find("Shelf/Hinge", true), &spare);
    EXPECT_EQ(world.Find("Shelf"), nullptr);
    EXPECT_EQ(world.Find("Shelf", true), &shelf);

    door.SetActive(false);
    // Both Hinges are now under an inactive parent, so the default search has none left to return.
    EXPECT_EQ(world.Find("Hinge"), nullptr);
    EXPECT_EQ(world.Find("Hinge", true), &hinge);  // the first in creation order
}

TEST_F(FindTest, ByComponentType) {
    Marker& onPin = pin.AddComponent<Marker>();
    Marker& onSpare = spare.AddComponent<Marker>();
    EXPECT_EQ(world.FindObjectOfType<Marker>(), &onPin);
    EXPECT_EQ(world.FindObjectsOfType<Marker>(), (std::vector<Marker*>{&onPin}));
    EXPECT_EQ(world.FindObjectsOfType<Marker>(true), (std::vector<Marker*>{&onPin, &onSpare}));
    EXPECT_EQ(world.FindObjectOfType<Linker>(), nullptr);

    // Switching off the parent is enough to hide the Marker on pin.
    hinge.SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Marker>(true), &onPin);
    // Recorder is a base of Marker: finding the base finds the derived ones too.
    EXPECT_EQ(world.FindObjectsOfType<Recorder>(true).size(), 2u);
}

TEST(LayerTableTest, BuiltInNames) {
    const LayerTable layers;
    EXPECT_EQ(layers.NameOf(0), "Default");
    EXPECT_EQ(layers.NameOf(1), "TransparentFX");
    EXPECT_EQ(layers.NameOf(2), "Ignore Raycast");
    EXPECT_EQ(layers.NameOf(5), "UI");
    // An unnamed layer gives an empty name, and so do the out-of-range indices -1 and 32; none of
    // them throws.
    EXPECT_EQ(layers.NameOf(3), "");
    EXPECT_EQ(layers.NameOf(-1), "");
    EXPECT_EQ(layers.NameOf(32), "");
    EXPECT_EQ(layers.IndexOf("Ignore Raycast"), 2);
    EXPECT_EQ(layers.IndexOf("UI"), LayerTable::kUI);
    // Unnamed layers read as "", yet looking up "" must not return one of them.
    EXPECT_EQ(layers.IndexOf(""), std::nullopt);
    EXPECT_EQ(layers.IndexOf("Water"), std::nullopt);
}

TEST(LayerTableTest, ProjectLayersAndMasks) {
    LayerTable layers;
    layers.Define(8, "Water");
    layers.Define(31, "Last");
    EXPECT_EQ(layers.IndexOf("Water"), 8);
    // "Unknown" adds no bit and raises no error. The shifts are unsigned because layer 31 uses the
    // top bit of a 32-bit mask.
    EXPECT_EQ(layers.GetMask({"Default", "Water", "Last", "Unknown"}).bits,
              (1u << 0) | (1u << 8) | (1u << 31));
    layers.Define(8, "Lava");  // renaming a project layer
    EXPECT_EQ(layers.IndexOf("Water"), std::nullopt);
    EXPECT_EQ(layers.NameOf(8), "Lava");
    LayerMask mask{1u << 8};
    EXPECT_TRUE(mask.Contains(8));
    EXPECT_FALSE(mask.Contains(7));
    // Shifting by -1 or 32 is undefined for a 32-bit value, so Contains has to answer for these
    // indices without shifting.
    EXPECT_FALSE(mask.Contains(-1));
    EXPECT_FALSE(mask.Contains(32));
}

struct BadLayer {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    int index;
    const char* layerName;
};

// GoogleTest finds this by argument type and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const BadLayer& c, std::ostream* os) {
    *os << c.name;
}

class LayerDefineTest : public ::testing::TestWithParam<BadLayer> {};

TEST_P(LayerDefineTest, IsRefused) {
    LayerTable layers;
    // Gives the NameInUse case a name to collide with. Cases at index 9 use a free layer, so they
    // are refused for the name alone.
    layers.Define(8, "Water");
    EXPECT_THROW(layers.Define(GetParam().index, GetParam().layerName), std::invalid_argument);
    // A refused Define must leave the table as it was.
    EXPECT_EQ(layers.NameOf(8), "Water");
    EXPECT_EQ(layers.NameOf(0), "Default");
}

INSTANTIATE_TEST_SUITE_P(
    Layers, LayerDefineTest,
    ::testing::Values(BadLayer{"Negative", -1, "Below"}, BadLayer{"PastTheEnd", 32, "Above"},
                      BadLayer{"Default", 0, "Floor"}, BadLayer{"TransparentFX", 1, "Glass"},
                      BadLayer{"IgnoreRaycast", 2, "Ghost"}, BadLayer{"UI", 5, "Hud"},
                      BadLayer{"EmptyName", 9, ""}, BadLayer{"NameInUse", 9, "Water"},
                      BadLayer{"BuiltInNameInUse", 9, "UI"}),
    [](const ::testing::TestParamInfo<BadLayer>& p) { return std::string(p.param.name); });

TEST_F(FindTest, ObjectLayerMustBeInRange) {
    door.SetLayer(31);
    EXPECT_EQ(door.layer(), 31);
    EXPECT_THROW(door.SetLayer(32), std::out_of_range);
    EXPECT_THROW(door.SetLayer(-1), std::out_of_range);
    // The two refused calls leave the last valid layer in place.
    EXPECT_EQ(door.layer(), 31);
}

}  // namespace
}  // namespace ew::test
