/*
 * Enters the presentation component types, including those without behaviour, into the registry
 * the caller passes in, each under a string name.
 */
#include "presentation/PresentationComponents.h"

#include "presentation/AutoDestroyMaterials.h"
#include "presentation/LightManager.h"
#include "presentation/OverridePostProcess.h"
#include "presentation/SceneScripts.h"
#include "presentation/SkyboxRotation.h"

namespace ew {

// The names are literals, not derived from the types, so renaming a class does not change its
// registered name. A new component type needs its own line here to be registered by this function.
void RegisterPresentationComponents(ComponentRegistry& registry) {
    registry.Register<OverridePostProcess>("OverridePostProcess");
    registry.Register<LightManager>("LightManager");
    registry.Register<SkyboxRotation>("SkyboxRotation");
    registry.Register<AutoDestroyMaterials>("AutoDestroyMaterials");
    registry.Register<ManualAnimation>("ManualAnimation");
    registry.Register<AllClear>("AllClear");
    registry.Register<RotAmimation>("RotAmimation");
    registry.Register<RandomRotation>("RandomRotation");
    registry.Register<ScrollController>("ScrollController");
    registry.Register<IgnoreUiHitWhenInactive>("IgnoreUiHitWhenInactive");
    registry.Register<DestroyObj>("DestroyObj");
    registry.Register<ClearUIAnimation>("ClearUIAnimation");
    registry.Register<LockClear>("LockClear");
    registry.Register<Stage>("Stage");
}

}  // namespace ew
