#pragma once
// The closet's grid: one cell per entry of the saved character list, in list order, made from the
// cell template under this object and laid out row by row, with the portrait, the lock cover and
// the tier strip.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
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
    // Where the cells go: row by row, columns to a row, the first cell's anchored position and the
    // step from one cell to the next (rows go down).
    int columns = 6;
    Vec2 firstCell{0, 0};
    Vec2 cellStep{150, 150};

    static void DescribeFields(FieldList<CloakCharctorPanelMake>& f);

    void Start() override;
};

}  // namespace ew
