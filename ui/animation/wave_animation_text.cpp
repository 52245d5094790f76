/*
 * Runs a letter's wave as a chain of tweens, each started by the completion of the one before.
 * ResetInfo stores the place and heights and calls StarAni, whose waiting tween hands over to
 * Wave. `tweener` holds the current link, so its state tells whether the wave is under way.
 */
#include "ui/animation/wave_animation_text.h"

#include "base/lang/str.h"
#include "config/config_main.h"
#include "config/constant_config.h"
#include "config/constant_readers.h"
#include "config/lang_text.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/animation/anim_tweens_internal.h"

namespace {

int32_t WaveTextHeight() {
  return ConfigMain::constant != nullptr ? ConfigMain::constant->WaveEffectHight : 0;
}

}  // namespace

void WaveAnimation_Text::Awake() {
  contentTxt = GetSceneObject().GetComponent<LangText>();
  moveTime = ConfigMain::constant != nullptr ? ConstantReaders::Seconds(ConfigMain::constant->WaveEffectSpeed) : 0;
}

void WaveAnimation_Text::OnDestroy() { UiAnimTweens::Stop(tweener); }

void WaveAnimation_Text::PlaceAtRest() {
  Platform::Engine::Transform& self = GetTransform();
  // A UI rectangle is placed by its anchors, a plain transform by its local position.
  if (auto* rect = dynamic_cast<Platform::Engine::RectTransform*>(&self))
    rect->SetAnchoredPosition3D(normalPos);
  else
    self.SetLocalPosition(normalPos);
}

void WaveAnimation_Text::ResetInfo(const std::string& content, float delay, float x, float y, float z) {
  if (LangText* label = contentTxt.Get()) label->SetText(CommonLang::Str(content));
  if (UiAnimTweens::IsPlaying(tweener)) return;
  waitTime = delay;
  normalPos = {x, y, z};
  PlaceAtRest();
  const auto height = static_cast<float>(WaveTextHeight());
  moveY = y + height;
  moveBY = y - height;
  StarAni();
}

void WaveAnimation_Text::StarAni() {
  if (UiAnimTweens::IsPlaying(tweener)) return;
  // A scale to where it stands serves as the wait.
  tweener = UiAnimTweens::ScaleTo(GetTransform(), {1, 1, 1}, waitTime);
  // The completion may come after the letter is destroyed, so it holds a handle.
  const Platform::Engine::Handle<WaveAnimation_Text> self = Platform::Engine::HandleOf(this);
  tweener->OnComplete([self] {
    if (WaveAnimation_Text* me = self.Get()) me->Wave(0);
  });
}

void WaveAnimation_Text::Wave(int32_t leg) {
  // With rest at 10 and a height of 5 the targets are 15, 10, 5, 10; leg 3 wraps to 0.
  const float heights[4] = {moveY, normalPos.y, moveBY, normalPos.y};
  tweener = UiAnimTweens::MoveLocalY(GetTransform(), heights[leg], moveTime);
  tweener->SetEase(Platform::Engine::Ease::Linear);
  const Platform::Engine::Handle<WaveAnimation_Text> self = Platform::Engine::HandleOf(this);
  tweener->OnComplete([self, leg] {
    if (WaveAnimation_Text* me = self.Get()) me->Wave((leg + 1) % 4);
  });
}

void WaveAnimation_Text::StopAni() {
  if (!UiAnimTweens::IsPlaying(tweener)) return;
  // The kill leaves the letter in mid-leg, so the rest position is set afterwards.
  tweener->Kill(false);
  PlaceAtRest();
}
