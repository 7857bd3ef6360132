/*
 * Ties each mover component type to the name it is registered under, in one call on the given
 * registry.
 */
#include "stage/MoverComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "stage/Lift.h"
#include "stage/MoveBlockOyako.h"
#include "stage/MoveBlockTween.h"
#include "stage/PaddleL.h"
#include "stage/PaddleR.h"
#include "stage/RotationSaw.h"
#include "stage/RotationSawStage.h"
#include "stage/moveBlock2.h"

namespace ew {

void RegisterMoverComponents(ComponentRegistry& registry) {
    // The string is separate from the C++ type name, so renaming a class doesn't change the name
    // it is registered by.
    registry.Register<Lift>("Lift");
    registry.Register<MoveBlockOyako>("MoveBlockOyako");
    registry.Register<MoveBlockTween>("MoveBlockTween");
    registry.Register<moveBlock2>("moveBlock2");
    registry.Register<RotationSaw>("RotationSaw");
    registry.Register<RotationSawStage>("RotationSawStage");
    registry.Register<PaddleL>("PaddleL");
    registry.Register<PaddleR>("PaddleR");
}

}  // namespace ew
