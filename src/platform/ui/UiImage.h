#pragma once
// A picture (or a plain colour when it has none) filling its rectangle, tinted by its colour.
// A full-screen UiImage whose alpha game code animates is the fade image.
//
// The picture comes from code (SetImage) or from scene data: `sprite` names an asset of the kind
// "image", loaded through the world's AssetCatalogue when the component wakes and shown once the
// load completes (a later frame). While it loads the image draws nothing, so a panel that opens does
// not flash its tint as a plain rectangle; without a catalogue, or when the load fails, it stays a
// plain colour. A picture set from code wins over one that arrives later.
#include "platform/assets/AssetRequest.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Image.h"
#include "platform/ui/Graphic.h"

namespace ew {

class UiImage : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical };  // from the left, from the bottom

    AssetRef sprite;              // read when the component wakes
    bool preserveAspect = false;  // fit the picture's shape inside the rectangle, centred
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;  // 0..1 of the rectangle shown when Filled

    static void DescribeFields(FieldList<UiImage>& f);

    const ImagePtr& image() const { return image_; }
    void SetImage(ImagePtr image);
    // The sprite's load has been asked for and has not completed yet.
    bool loadingSprite() const { return request_.Valid() && !request_.IsDone(); }
    // Sizes the rectangle to the picture's pixels (in canvas units); needs a RectTransform.
    void SetNativeSize();

    void Awake() override;
    void Draw(UiDrawContext& context, const UiNode& node) const override;

private:
    void SpriteLoaded(const AssetRequest<Image>& request);

    ImagePtr image_;
    bool imageFromCode_ = false;
    AssetRequest<Image> request_;  // the sprite's load; keeps the picture loaded while this lives
};

}  // namespace ew
