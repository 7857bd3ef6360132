#pragma once
// The progress bar of the start-up scene: shows how many of the loader's launch loads are done.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"

namespace ew {

class Slider;

class LoadingBar : public Component {
public:
    Handle<Slider> slider;  // a progress bar from 0 to 1

    static void DescribeFields(FieldList<LoadingBar>& f);

    void Update() override;
};

}  // namespace ew
