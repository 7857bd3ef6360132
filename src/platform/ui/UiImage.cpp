#include "platform/ui/UiImage.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawBuilder.h"
#include "platform/ui/UiTree.h"

namespace ew {

void UiImage::DescribeFields(FieldList<UiImage>& f) {
    f.Field("color", &UiImage::color)
        .Field("raycastTarget", &UiImage::raycastTarget)
        .Field("preserveAspect", &UiImage::preserveAspect)
        .Enum("type", &UiImage::type, {{"Simple", Type::Simple}, {"Filled", Type::Filled}})
        .Enum("fillMethod", &UiImage::fillMethod,
              {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}})
        .Field("fillAmount", &UiImage::fillAmount);
}

void UiImage::SetNativeSize() {
    if (!image_) return;
    if (auto* rt = gameObject().GetComponent<RectTransform>())
        rt->sizeDelta = {static_cast<float>(image_->width), static_cast<float>(image_->height)};
}

void UiImage::Draw(UiDrawContext& context, const UiNode& node) const {
    UiRect r = node.rect;
    if (preserveAspect && image_ && image_->width > 0 && image_->height > 0 && r.width > 0 && r.height > 0) {
        const float aspect = static_cast<float>(image_->width) / static_cast<float>(image_->height);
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
        const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
        if (fillMethod == FillMethod::Horizontal) {
            r.width *= amount;
            uvMax.x = amount;
        } else {
            r.y += r.height * (1 - amount);
            r.height *= amount;
            uvMin.y = 1 - amount;
        }
    }
    context.builder.Quad(image_, r, uvMin, uvMax, DrawColor());
}

}  // namespace ew
