#include "classic/LoadingBar.h"

#include "classic/Load.h"
#include "platform/ui/Slider.h"

namespace ew {

void LoadingBar::DescribeFields(FieldList<LoadingBar>& f) {
    f.Field("slider", &LoadingBar::slider);
}

void LoadingBar::Update() {
    Slider* bar = slider.Get();
    // Current, not Instance: a scene without a loader is no error worth a log line each frame.
    const Load* load = Load::Current();
    if (!bar || !load) return;
    bar->SetNormalizedValue(static_cast<float>(load->InitCount()) / Load::kLaunchLoadCount);
}

}  // namespace ew
