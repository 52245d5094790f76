/*
 * Shows the next due sprite, leaving the renderer untouched while NextDueFrame gives a negative
 * index.
 */
#include "ui/animation/ui_sprite_animation.h"

#include "platform/assets/asset.h"
#include "platform/engine/render/renderer.h"

void UISpriteAnimation::Update() {
  const int32_t frame = NextDueFrame(FrameFlip::FrameTime(Framerate));
  if (frame >= 0) mImage->SetSprite(sprites[static_cast<size_t>(frame)]->GetName());
}
