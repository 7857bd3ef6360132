// The room's own rules, without the network: actor numbers, the master's succession, who may
// drive which object, and the property tables' limits.
#include <gtest/gtest.h>

#include "relay/RelayRoom.h"

namespace ew::relay {
namespace {

TEST(RelayRoomTest, ActorsCountUpAndTheLowestRemainingBecomesMaster) {
    RelayRoom room("room-1", "1.4.0", 3, true);
    EXPECT_EQ(room.Add(10).actor, 1);
    EXPECT_EQ(room.Add(11).actor, 2);
    EXPECT_EQ(room.Add(12).actor, 3);
    EXPECT_FALSE(room.Joinable());
    EXPECT_EQ(room.master(), 1);

    room.AddObject({.view = 1001, .owner = 1, .creator = 1, .prefab = "Walker"});
    room.AddObject({.view = 1002, .owner = 0, .creator = 1, .prefab = "Stand"});
    const RelayRoom::Removal removal = room.Remove(1);
    EXPECT_EQ(removal.destroyedViews, std::vector<std::int32_t>{1001});
    EXPECT_TRUE(removal.masterChanged);
    EXPECT_EQ(room.master(), 2);
    EXPECT_EQ(room.objects().size(), 1u);  // the room's object stays
    EXPECT_TRUE(room.Joinable());
    EXPECT_EQ(room.Add(13).actor, 4);  // numbers are never given twice

    EXPECT_FALSE(room.Remove(3).masterChanged);
    room.SetOpen(false);
    EXPECT_FALSE(room.Joinable());
}

TEST(RelayRoomTest, WhoControlsWhichView) {
    RelayRoom room("room-1", "1.4.0", 2, true);
    room.Add(1);
    room.Add(2);
    room.AddObject({.view = 2001, .owner = 2, .creator = 2, .prefab = "Walker"});
    room.AddObject({.view = 1001, .owner = 0, .creator = 1, .prefab = "Stand"});
    struct Case {
        std::int32_t actor, view;
        bool controls;
    };
    for (const Case c : {Case{2, 2001, true}, Case{1, 2001, false}, Case{1, 1001, true}, Case{2, 1001, false},
                         Case{1, 5, true}, Case{2, 5, false}, Case{1, 3001, false}, Case{1, 0, false}})
        EXPECT_EQ(room.Controls(c.actor, c.view), c.controls) << c.actor << " " << c.view;

    EXPECT_TRUE(room.MayCreate(2, 2002));
    EXPECT_TRUE(room.MayCreate(2, 2999));
    EXPECT_FALSE(room.MayCreate(2, 2001));  // in use
    EXPECT_FALSE(room.MayCreate(2, 3000));  // the next actor's range
    EXPECT_FALSE(room.MayCreate(2, 2000));
    EXPECT_FALSE(room.MayCreate(1, 5));                 // scene views are not created
    EXPECT_FALSE(room.MayCreate(3000000, 2147483647));  // a range beyond 32 bits
}

}  // namespace
}  // namespace ew::relay
