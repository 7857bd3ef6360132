#pragma once
// The closet's grid: one cell per entry of the saved character list, in list order, made from the
// cell template under this object, with the portrait, the lock cover and the tier strip.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"

namespace ew {

class GameObject;

class CloakCharctorPanelMake : public Component {
public:
    std::vector<AssetRef> charctorImg;
    std::vector<AssetRef> _realityImgReference;
    // A hidden cell whose child 0 is the button with its CloakCharacterPanel.
    Handle<GameObject> charPanel;

    static void DescribeFields(FieldList<CloakCharctorPanelMake>& f);

    void Start() override;
};

}  // namespace ew
