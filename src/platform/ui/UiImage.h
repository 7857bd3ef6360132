#pragma once
// A picture (or a plain colour when it has none) filling its rectangle, tinted by its colour.
// A full-screen UiImage whose alpha game code animates is the fade image.
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Image.h"
#include "platform/ui/Graphic.h"

namespace ew {

class UiImage : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical };  // from the left, from the bottom

    bool preserveAspect = false;  // fit the picture's shape inside the rectangle, centred
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;  // 0..1 of the rectangle shown when Filled

    static void DescribeFields(FieldList<UiImage>& f);

    const ImagePtr& image() const { return image_; }
    void SetImage(ImagePtr image) { image_ = std::move(image); }
    // Sizes the rectangle to the picture's pixels (in canvas units); needs a RectTransform.
    void SetNativeSize();

    void Draw(UiDrawContext& context, const UiNode& node) const override;

private:
    ImagePtr image_;
};

}  // namespace ew
