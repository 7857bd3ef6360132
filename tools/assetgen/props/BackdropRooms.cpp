/*
 * Turns a room recipe into one glTF model and the prefab that shows it. BuildRoom fills mesh
 * builders with simple shapes in room space, hangs them on nodes under one root, and then writes
 * JSON that names the model by its key and adds a floor object. A mesh builder keeps its current
 * material and transform until they are changed, so the order of calls decides how a shape looks
 * and where it lands. Colour names go through Painter, which ties them to the model being built.
 */
#include "BackdropRooms.h"

#include <cmath>
#include <stdexcept>

#include "assetgen/OutputFolder.h"

namespace ew::assetgen {

namespace {

using Json = nlohmann::ordered_json;

// Room measures in its own space: the floor at y = 0, the back wall's face at z = kBack, the walls
// at x = +-kHalfWidth. The prefab's root stands where the room frames the stage's layout (x from
// -9 to 13, y from -19 to 8, in the plane z = 0).
constexpr float kHalfWidth = 17, kHeight = 34, kBack = 7, kFront = -8;
// The stage's x range of -9 to 13 has its middle at 2, hence kRootX. With the root at y = -21 the
// floor lies 2 below the layout's lowest point, and the room reaches up to 13, above the layout's
// top at 8.
constexpr float kRootX = 2, kRootY = -21;

// Holds references, so the palette and the model must outlive it. The material numbers it returns
// are meant for that one model.
struct Painter {
    const PropPalette& pal;
    ModelBuilder& model;
    int operator()(const std::string& c) const { return pal(model, c); }
};

void Window(MeshBuilder& m, const Painter& c, const RoomRecipe& r, float x, float y) {
    // The room lies on the smaller-z side of the wall, so the pane's front at z = 6.9 stands 0.1
    // clear of the wall's face at 7. The trim reaches further out, the sill furthest, to 6.4.
    m.SetMaterial(c(r.window)).Box({x, y, kBack - 0.05f}, {4.0f, 6.0f, 0.1f});
    m.SetMaterial(c(r.trim));
    m.Box({x, y + 3.1f, kBack - 0.2f}, {4.6f, 0.3f, 0.4f});
    m.Box({x, y - 3.1f, kBack - 0.3f}, {4.8f, 0.3f, 0.6f});
    for (float dx : {-2.15f, 0.0f, 2.15f})
        m.Box({x + dx, y, kBack - 0.2f}, {dx == 0 ? 0.15f : 0.3f, 6.0f, 0.3f});
    m.Box({x, y + 0.6f, kBack - 0.15f}, {4.0f, 0.15f, 0.2f});
}

// One piece of furniture standing on the floor against the back wall, centred at x.
void Furniture(MeshBuilder& m, const Painter& c, const std::string& piece, float x) {
    // Depth of the free-standing pieces, 5.5. The banner and the picture measure from kBack
    // instead, because they hang on the wall.
    const float z = kBack - 1.5f;
    if (piece == "sofa") {
        m.SetMaterial(c("sofa")).BevelBox({x, 1.0f, z}, {6, 1.2f, 2.6f}, 0.25f);
        m.BevelBox({x, 2.4f, z + 1.0f}, {6, 2.0f, 0.7f}, 0.25f);
        for (float s : {-1.0f, 1.0f}) m.BevelBox({x + s * 2.8f, 1.8f, z}, {0.7f, 1.4f, 2.6f}, 0.25f);
        m.SetMaterial(c("cushion"));
        // Each cushion spans 0.05 to 2.45 from the middle, ending where the arm begins (2.8 -
        // 0.35), and sinks 0.05 into the seat, whose top is at 1.6.
        for (float s : {-1.0f, 1.0f}) m.BevelBox({x + s * 1.25f, 1.7f, z - 0.2f}, {2.4f, 0.3f, 2.0f}, 0.1f);
    } else if (piece == "bookshelf") {
        m.SetMaterial(c("woodDark")).Box({x, 4.5f, z + 0.8f}, {5, 9, 0.3f});
        for (float s : {-1.0f, 1.0f}) m.Box({x + s * 2.4f, 4.5f, z}, {0.3f, 9, 1.6f});
        const char* books[] = {"red", "blue", "yellow", "green"};
        for (int row = 0; row < 4; ++row) {
            m.SetMaterial(c("woodDark")).Box({x, 0.1f + 2.2f * row, z}, {5, 0.2f, 1.6f});
            for (int i = 0; i < 9; ++i) {
                // A fixed formula instead of random numbers, so a rebuild gives the same shelf.
                // Row 0 starts with heights 1.2, 1.95, 1.7 and 1.45. The gap between two boards is
                // 2.0, so the tallest book still fits.
                const float h = 1.2f + 0.25f * static_cast<float>((i * 7 + row * 3) % 4);
                // Steps of 3 modulo 4 keep neighbours from sharing a colour: row 0 runs red,
                // green, yellow, blue. The row number shifts the start.
                m.SetMaterial(c(books[(i * 3 + row) % 4]))
                    .Box({x - 2.0f + 0.5f * i, 0.2f + 2.2f * row + h / 2, z}, {0.42f, h, 1.2f});
            }
        }
    } else if (piece == "clock") {
        m.SetMaterial(c("wood")).BevelBox({x, 3.5f, z + 0.3f}, {1.6f, 7, 1.0f}, 0.15f);
        m.SetMaterial(c("white"))
            .SetTransform(Place({x, 5.6f, z - 0.2f}, {90, 0, 0}))
            .Cylinder({0, 0, 0}, 0.6f, 0.1f, 12);
        // The hand is given in room coordinates again, so the dial's transform has to go first.
        m.ResetTransform().SetMaterial(c("dark")).Box({x, 5.8f, z - 0.25f}, {0.08f, 0.45f, 0.05f});
        m.SetMaterial(c("gold"))
            .SetTransform(Place({x, 2.5f, z - 0.2f}, {90, 0, 0}))
            .Cylinder({0, 0, 0}, 0.35f, 0.08f, 10);
        m.ResetTransform();
    } else if (piece == "plant") {
        m.SetMaterial(c("brick")).Cylinder({x, 0, z}, 0.9f, 1.6f, 8, 1.1f);
        m.SetMaterial(c("leaf"));
        for (int i = 0; i < 5; ++i) {
            // 1.2566 is a fifth of a full turn in radians, which spreads the five clumps evenly
            // round an ellipse.
            const float a = 1.2566f * static_cast<float>(i);
            m.IcoSphere({x + 0.8f * std::cos(a), 2.6f + 0.5f * (i % 2), z + 0.5f * std::sin(a)},
                        {1.0f, 0.8f, 0.8f}, 1);
        }
        m.IcoSphere({x, 3.6f, z}, {1.0f, 1.0f, 1.0f}, 1);
    } else if (piece == "lamp") {
        m.SetMaterial(c("gold")).Cylinder({x, 0, z}, 0.6f, 0.2f, 8);
        m.Cylinder({x, 0.2f, z}, 0.1f, 4.5f, 6);
        m.SetMaterial(c("lampshade")).Cylinder({x, 4.5f, z}, 1.1f, 1.3f, 8, 0.6f);
    } else if (piece == "counter") {
        m.SetMaterial(c("woodLight")).BevelBox({x, 1.6f, z}, {7, 3.2f, 2.2f}, 0.1f);
        m.SetMaterial(c("stoneLight")).Box({x, 3.3f, z}, {7.2f, 0.2f, 2.4f});
        m.SetMaterial(c("wood"));
        for (int i = 0; i < 3; ++i) m.Box({x - 2.3f + 2.3f * i, 1.6f, z - 1.12f}, {2.0f, 2.6f, 0.06f});
        m.SetMaterial(c("steel")).Cylinder({x + 2.4f, 3.4f, z}, 0.5f, 0.9f, 8, 0.45f);
        m.SetMaterial(c("red")).Cylinder({x - 2.0f, 3.4f, z}, 0.6f, 0.5f, 8);
    } else if (piece == "bed") {
        m.SetMaterial(c("wood")).BevelBox({x, 0.8f, z - 0.5f}, {7, 1.0f, 3.0f}, 0.15f);
        m.BevelBox({x + 3.4f, 2.0f, z - 0.5f}, {0.4f, 4.0f, 3.0f}, 0.12f);
        m.SetMaterial(c("cloth")).BevelBox({x - 0.6f, 1.55f, z - 0.5f}, {5.6f, 0.5f, 3.1f}, 0.15f);
        m.SetMaterial(c("white")).BevelBox({x + 2.4f, 1.9f, z - 0.5f}, {1.4f, 0.5f, 2.2f}, 0.2f);
    } else if (piece == "barrel") {
        for (float dx : {-1.1f, 1.1f}) {
            // The profile lists radius and height. It starts and ends at radius 0, which closes
            // the bottom and the top.
            m.SetMaterial(c("wood")).Lathe({{0, 0}, {0.9f, 0}, {1.1f, 1.2f}, {0.9f, 2.4f}, {0, 2.4f}}, 10,
                                           {x + dx, 0, z});
            m.SetMaterial(c("steelDark"));
            // At these heights the barrel's wall has a radius of about 0.97, so hoops of 1.03 show
            // outside it.
            for (float y : {0.4f, 2.0f}) m.Cylinder({x + dx, y, z}, 1.03f, 0.12f, 10);
        }
    } else if (piece == "banner") {
        m.SetMaterial(c("red")).Box({x, 10, kBack - 0.1f}, {3, 8, 0.1f});
        m.SetMaterial(c("gold")).Box({x, 14.1f, kBack - 0.2f}, {3.6f, 0.25f, 0.25f});
        m.SetTransform(Place({x, 11, kBack - 0.2f})).Extrude(StarOutline(5, 0.9f, 0.4f), 0.05f);
        m.ResetTransform();
    } else if (piece == "picture") {
        m.SetMaterial(c("gold")).Box({x, 11, kBack - 0.1f}, {4.4f, 3.4f, 0.15f});
        m.SetMaterial(c("sky")).Box({x, 11, kBack - 0.2f}, {3.8f, 2.8f, 0.05f});
        // This outline is already in room coordinates and needs no transform, unlike the banner's
        // star, which is drawn round the origin.
        m.SetMaterial(c("leaf")).Extrude({{x - 1.9f, 9.6f},
                                          {x + 1.9f, 9.6f},
                                          {x + 1.9f, 10.4f},
                                          {x + 0.4f, 11.4f},
                                          {x - 0.6f, 10.6f},
                                          {x - 1.9f, 11.0f}},
                                         0.05f, kBack - 0.3f);
    } else {
        // A misspelt piece stops the build instead of leaving a gap. The list in the message is
        // written by hand and must follow the branches above.
        throw std::invalid_argument(
            "no furniture piece '" + piece +
            "' (sofa, bookshelf, clock, plant, lamp, counter, bed, barrel, banner, picture)");
    }
}

}  // namespace

RoomAssets BuildRoom(const RoomRecipe& room, int index, const PropPalette& palette) {
    // With two digits the names would sort wrongly: "StageBase10" comes before "StageBase2" as
    // text, and the loader goes by that order.
    if (index < 0 || index > 9)
        throw std::invalid_argument("room index " + std::to_string(index) + " is not one digit");
    RoomAssets a;
    a.objectName = "StageBase" + std::to_string(index) + "_" + room.name;
    a.prefabKey = "StageBase/" + std::to_string(index) + "_" + room.name;
    a.modelKey = a.prefabKey + "/Room";
    const Painter c{palette, a.model};
    const int root = a.model.AddNode("Room");

    // The back wall and the side walls are separate meshes, so that each is sorted by its own depth:
    // the renderer draws opaque meshes nearest first, and the back wall, which covers most of the
    // screen, must come after the stage in front of it for the depth test to spare its hidden pixels.
    MeshBuilder back;
    // The box is 0.5 deep and centred 0.25 behind kBack, which puts its front face exactly at
    // kBack.
    back.SetMaterial(c(room.wall)).Box({0, kHeight / 2, kBack + 0.25f}, {2 * kHalfWidth, kHeight, 0.5f});
    back.SetMaterial(c(room.wainscot)).Box({0, 2.5f, kBack - 0.15f}, {2 * kHalfWidth, 5, 0.3f});
    back.SetMaterial(c(room.trim));
    back.Box({0, 5.1f, kBack - 0.35f}, {2 * kHalfWidth, 0.3f, 0.2f});
    back.Box({0, 0.3f, kBack - 0.4f}, {2 * kHalfWidth, 0.6f, 0.3f});
    back.Box({0, kHeight - 0.6f, kBack - 0.5f}, {2 * kHalfWidth, 1.2f, 1.0f});
    for (float x : {-kHalfWidth + 0.6f, kHalfWidth - 0.6f})
        back.Box({x, kHeight / 2, kBack - 0.4f}, {1.2f, kHeight, 0.8f});
    // A pattern other than these two leaves the wall plain and raises no error.
    if (room.pattern == "stripes") {
        // A striped room needs a second palette colour, named after its wainscot colour with
        // "Stripe" added.
        back.SetMaterial(c(room.wainscot + "Stripe"));
        for (float x = -kHalfWidth + 1.5f; x < kHalfWidth - 1; x += 2.5f)
            back.Box({x, (kHeight + 5) / 2, kBack - 0.02f}, {0.8f, kHeight - 5, 0.04f});
    } else if (room.pattern == "blocks") {
        back.SetMaterial(c(room.wainscot));
        int row = 0;
        for (float y = 7.2f; y < kHeight - 1.2f; y += 2.2f, ++row) {
            back.Box({0, y, kBack - 0.02f}, {2 * kHalfWidth, 0.14f, 0.04f});
            // Odd rows start 2 further left, half a block, so the upright joints of neighbouring
            // rows do not line up.
            for (float x = -kHalfWidth + (row % 2 ? 2.0f : 4.0f); x < kHalfWidth; x += 4.0f)
                back.Box({x, y + 1.1f, kBack - 0.02f}, {0.14f, 2.2f, 0.04f});
        }
    }
    a.model.node(root).mesh = a.model.AddMesh("Walls", back);

    MeshBuilder sides;
    sides.SetMaterial(c(room.wall));
    for (float s : {-1.0f, 1.0f})
        sides.Box({s * (kHalfWidth + 0.25f), kHeight / 2, (kBack + kFront) / 2},
                  {0.5f, kHeight, kBack - kFront});
    sides.SetMaterial(c(room.wainscot));
    for (float s : {-1.0f, 1.0f})
        sides.Box({s * (kHalfWidth - 0.15f), 2.5f, (kBack + kFront) / 2}, {0.3f, 5, kBack - kFront});
    const int sideNode = a.model.AddNode("SideWalls", root);
    a.model.node(sideNode).mesh = a.model.AddMesh("SideWalls", sides);

    MeshBuilder windows;
    for (float x : {-8.0f, 8.0f}) Window(windows, c, room, x, 17);
    Window(windows, c, room, 0, 26);
    const int w = a.model.AddNode("Windows", root);
    a.model.node(w).mesh = a.model.AddMesh("Windows", windows);

    const std::size_t n = room.furniture.size();
    for (std::size_t i = 0; i < n; ++i) {
        MeshBuilder piece;
        // Divides the width into n equal slots and takes their middles: three pieces stand at
        // -11.33, 0 and 11.33. An empty list skips the loop, so there is no division by zero.
        const float x = -kHalfWidth + 2 * kHalfWidth * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        Furniture(piece, c, room.furniture[i], x);
        // The index keeps node names distinct when a recipe lists the same piece twice.
        const int f = a.model.AddNode("Furniture" + std::to_string(i), root);
        a.model.node(f).mesh = a.model.AddMesh(room.furniture[i], piece);
    }

    // The floor: the engine's 10 x 10 plane scaled to the room's floor (glTF X mirrored is moot for it).
    const float floorDepth = kBack - kFront;
    // Scale 17 * 0.2 = 3.4 makes the plane 34 wide, and 15 * 0.1 = 1.5 makes it 15 deep. It is an
    // object of its own, outside the model, so that it can carry the tag.
    Json floor = {
        {"name", "Floor"},
        {"tag", "Floor"},
        {"transform",
         {{"position", Json::array({0, 0.01, FileNumber((kBack + kFront) / 2)})},
          {"scale", Json::array({FileNumber(kHalfWidth * 0.2f), 1, FileNumber(floorDepth * 0.1f)})}}},
        {"components",
         Json::array({{{"type", "MeshFilter"}, {"primitive", "Plane"}}, {{"type", "MeshRenderer"}}})}};
    Json walls3d = {{"name", "Room"},
                    {"components", Json::array({{{"type", "ModelInstance"}, {"model", a.modelKey}}})}};
    Json rootObject = {
        {"id", 1},
        {"name", a.objectName},
        {"transform", {{"position", Json::array({FileNumber(kRootX), FileNumber(kRootY), 0})}}},
        {"children", Json::array({walls3d, floor})}};
    a.prefab = {{"format", 1}, {"objects", Json::array({rootObject})}};
    return a;
}

}  // namespace ew::assetgen
