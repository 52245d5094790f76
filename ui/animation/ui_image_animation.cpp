#include "ui/animation/ui_image_animation.h"

#include <utility>

#include "platform/assets/asset.h"
#include "platform/engine/render/graphic.h"

void UIImageAnimation::OnSettingsRead() {
  tempRate = FrameFlip::FrameTime(Framerate);
  Animation::OnSettingsRead();
}

void UIImageAnimation::ReStart(Callback callback) {
  playFinishCallback = std::move(callback);
  curIndex = 0;
}

void UIImageAnimation::Update() {
  if (PassOver()) {
    // Asked every frame; the callback is taken out before it runs, so it
    // runs once and a restart from inside it keeps its new callback.
    if (Callback done = std::exchange(playFinishCallback, nullptr)) done();
    return;
  }
  const int32_t frame = NextDueFrame(tempRate);
  if (frame < 0) return;
  Platform::Engine::Image& image = *mImage;
  image.SetSprite(sprites[static_cast<size_t>(frame)]->GetName());
  if (isSetSnap) image.SetNativeSize();
}
