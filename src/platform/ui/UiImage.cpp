/*
 * Obtains a picture from code or from the asset catalogue and draws it as one tinted quad. Awake
 * starts the load, SpriteLoaded stores its result in a later frame unless SetImage came first, and
 * Draw fits and crops the rectangle before passing it to the draw builder.
 */
#include "platform/ui/UiImage.h"

#include <algorithm>

#include "platform/assets/AssetCatalogue.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawBuilder.h"
#include "platform/ui/UiTree.h"

namespace ew {

void UiImage::DescribeFields(FieldList<UiImage>& f) {
    f.Field("sprite", &UiImage::sprite)
        .Field("color", &UiImage::color)
        .Field("raycastTarget", &UiImage::raycastTarget)
        .Field("preserveAspect", &UiImage::preserveAspect)
        .Enum("type", &UiImage::type, {{"Simple", Type::Simple}, {"Filled", Type::Filled}})
        .Enum("fillMethod", &UiImage::fillMethod,
              {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}})
        .Field("fillAmount", &UiImage::fillAmount);
}

void UiImage::SetImage(ImagePtr image) {
    image_ = std::move(image);
    // Set for a null image too: that drops the picture, makes Draw show the plain colour at once
    // and keeps a pending sprite from replacing it.
    imageFromCode_ = true;
}

void UiImage::Awake() {
    if (sprite.empty() || imageFromCode_) return;
    // A world without a catalogue (tests, tools) shows plain colours; that is not worth a log line.
    auto* catalogue = world().GetSystem<AssetCatalogue>();
    if (!catalogue) return;
    request_ = catalogue->LoadAsset<Image>(sprite.key);
    // The callback holds a handle rather than this, since the component may be destroyed before
    // the load completes.
    request_.Completed([self = Handle<UiImage>(this)](const AssetRequest<Image>& r) {
        if (UiImage* me = self.Get()) me->SpriteLoaded(r);
    });
}

void UiImage::SpriteLoaded(const AssetRequest<Image>& request) {
    if (!request.Succeeded()) {
        world().Log("UiImage on " + gameObject().Path() + ": no picture '" + request.key() + "' (" +
                    request.error() + ")");
        return;
    }
    // SetImage may have been called between Awake and this callback.
    if (imageFromCode_) return;
    // Shares the catalogue's pixels: the pointer owns a copy of the handle, which keeps them loaded.
    auto handle = std::make_shared<const AssetHandle<Image>>(request.result());
    image_ = ImagePtr(handle, handle->Get());
}

void UiImage::SetNativeSize() {
    // Has no effect while the sprite is still loading, so the size must be asked for after the
    // picture is there.
    if (!image_) return;
    if (auto* rt = gameObject().GetComponent<RectTransform>())
        rt->sizeDelta = {static_cast<float>(image_->width), static_cast<float>(image_->height)};
}

void UiImage::Draw(UiDrawContext& context, const UiNode& node) const {
    if (!image_ && !imageFromCode_ && loadingSprite()) return;
    UiRect r = node.rect;
    if (preserveAspect && image_ && image_->width > 0 && image_->height > 0 && r.width > 0 && r.height > 0) {
        const float aspect = static_cast<float>(image_->width) / static_cast<float>(image_->height);
        // A 200x100 picture has aspect 2. In a 300x100 rectangle (3) the width becomes 200 and x
        // moves by 50; in a 100x100 one (1) the height becomes 50 and y moves by 25.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    Vec2 uvMin{0, 0}, uvMax{1, 1};
    if (type == Type::Filled) {
        // Filling comes after the aspect fit, so the amount is a share of the fitted picture. The
        // clamp keeps the UVs inside the image.
        const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
        if (fillMethod == FillMethod::Horizontal) {
            r.width *= amount;
            uvMax.x = amount;
        } else {
            // With y down, filling from the bottom moves the top edge: 0.25 of a height of 100
            // starts 75 lower, is 25 high and shows v from 0.75 to 1. Cropping the UVs by the same
            // share keeps the picture unstretched.
            r.y += r.height * (1 - amount);
            r.height *= amount;
            uvMin.y = 1 - amount;
        }
    }
    context.builder.Quad(image_, r, uvMin, uvMax, DrawColor());
}

}  // namespace ew
