#pragma once
// A block that does not burn and travels a fixed loop of local moves for as long as it is active:
// after a start delay (before the first pass only) it moves through the legs of `path` in turn,
// and each further pass starts again from where the first one began. The loop closes when the
// block starts at the last leg's point.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/tween/Tween.h"
#include "stage/StageFields.h"

namespace ew {

class NoFireBlockMovePath : public Component {
public:
    // Stage data.
    StageSeconds startDelay{2};
    PathLegs path{{{{4, -15, 0}, 3}, {{-7.5f, -15, 0}, 2.5f}, {{-7.5f, 0, 0}, 3}, {{4, 0, 0}, 2.5f}}};

    static void DescribeFields(FieldList<NoFireBlockMovePath>& f) {
        f.Field("startDelay", &NoFireBlockMovePath::startDelay).Field("path", &NoFireBlockMovePath::path);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    Tween _tween;
};

}  // namespace ew
