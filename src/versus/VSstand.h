#pragma once
// The entry stand of a battle stage, a networked object of the room: while a walker stands on it,
// the master client marks player 1 as on the stand and the guest player 2. The owner streams both
// flags; the others take them. The race's entry rule reads the players' "en" properties instead.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/net/NetStream.h"

namespace ew {

class VSstand : public Component, public NetStreamHook {
public:
    bool player1Entry = false;
    bool player2Entry = false;

    static void DescribeFields(FieldList<VSstand>& f) {
        f.Field("player1Entry", &VSstand::player1Entry).Field("player2Entry", &VSstand::player2Entry);
    }

    void OnCollisionStay(const Collision& collision) override;
    void SerializeView(NetStream& stream) override;
};

}  // namespace ew
