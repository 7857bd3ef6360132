#pragma once
// The 2D pictures of the screens: rarity strips, lock and unlock-panel backgrounds, mode pictures,
// login-bonus pictures and received-window backgrounds, coin and potion icons, buttons, panel
// frames and the application icon. Each returns the finished picture.
#include "Canvas.h"
#include "PictureFont.h"
#include "PicturesRecipe.h"

namespace ew::assetgen {

// A strip of tier + 1 stars, (tier + 1) x 120 by 120 at `scale` pixels per unit.
Canvas RarityStrip(const PicturesRecipe& r, int tier, int scale);
// The backdrop of the lock panel's full-figure picture, in the tier's colours.
Canvas LockBackground(const PicturesRecipe& r, const Look& tier, int width, int height);
// The unlock announcement's backdrop: rays and sparkles in the look's colours.
Canvas UnlockBackground(const PicturesRecipe& r, const Look& look, int size);
Canvas ModePicture(const PicturesRecipe& r, const ModeLook& mode, const PictureFont& font, int size);
// A login-bonus cell picture; `portrait` is the character's portrait for kind "character".
Canvas BonusCellPicture(const PicturesRecipe& r, const BonusPicture& bonus, const Canvas* portrait, int size);
// The received window's backdrop for a bonus type.
Canvas BonusWindowBackground(const PicturesRecipe& r, const Look& look, int width, int height);
Canvas CoinIcon(const PicturesRecipe& r, int size);
Canvas PotionIcon(const PicturesRecipe& r, Vec4 liquid, int size);
Canvas ButtonPicture(const PicturesRecipe& r, const Look& look, int width, int height);
// A rounded panel frame with a light inside (dialogs, calendar windows, grid cells).
Canvas PanelFrame(const PicturesRecipe& r, Vec4 fill, Vec4 border, int width, int height, float corner);
Canvas AppIcon(const PicturesRecipe& r, int size);

}  // namespace ew::assetgen
