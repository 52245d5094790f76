/*
 * Shows a hero's star count on one row of icons and animates the newest star. Counts above
 * kRowWidth reuse the same icons with a higher tier's sprite: StarTierOf picks the number for each
 * position and GetStarPath turns it into a sprite path. PopStar chains three scale tweens through
 * popTween and then hands the star to a callback, which the two effect methods use to reach its
 * effect child. It only scales the star, so ShowStar has to have made it active.
 */
#include "ui/widgets/item_hero_star.h"

#include <memory>
#include <utility>

#include "anim/effects/client_effect_res_pool.h"
#include "config/config_main.h"
#include "config/constant_config.h"
#include "config/constant_readers.h"
#include "game_utils/fun.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/layout.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;

// The result may be null, which callers check before attaching a callback. The handle lets the
// tween outlive the star without touching it.
Platform::Engine::TweenHandle HeroStarScaleTo(Transform& star, float to, float seconds) {
  Handle<Transform> target = Platform::Engine::HandleOf(&star);
  auto tween = Platform::Engine::Tweens::To([target] { return target ? target->GetLocalScale() : Vector3{}; },
                                            [target](Vector3 v) {
                                              if (target) target->SetLocalScale(v);
                                            },
                                            Vector3{to, to, to}, seconds);
  if (tween) tween->SetTarget(target);
  return tween;
}

}  // namespace

int32_t Item_HeroStar::StarTierOf(int32_t starNum, int32_t position) noexcept {
  if (starNum <= kRowWidth) return starNum;
  // Positions count from 1, and lead is how many already show the higher tier. If kRowWidth were
  // 5, a count of 7 gives positions 1 and 2 the number 7 and the rest 2; a count of 12 gives 12
  // and 7.
  const int32_t lead = starNum <= 2 * kRowWidth ? starNum - kRowWidth : starNum - 2 * kRowWidth;
  return position <= lead ? starNum : starNum - kRowWidth;
}

int32_t Item_HeroStar::PopIndexOf(int32_t starNum) noexcept {
  // Gives the zero-based icon that the latest star landed on. With a row of 5, count 7 gives 1 and
  // count 10 gives 4; count 0 gives -1, which PopStar rejects.
  return starNum > kRowWidth ? (starNum - 1) % kRowWidth : starNum - 1;
}

void Item_HeroStar::ShowStar(int32_t starNum, int32_t maxStar) {
  for (size_t k = 0; k < starBgs.size(); ++k)
    if (starBgs[k]) starBgs[k]->GetSceneObject().SetActive(static_cast<int32_t>(k) < maxStar);
  if (bgGrid) bgGrid->SetConstraintCount(maxStar);
  if (starGrid) starGrid->SetConstraintCount(maxStar);
  for (size_t k = 0; k < stars.size(); ++k) {
    Platform::Engine::Image* star = stars[k].Get();
    if (star == nullptr) continue;
    const int32_t position = static_cast<int32_t>(k) + 1;
    // Once the count reaches the row width, every icon in the row is active and only the sprites
    // tell the tiers apart.
    const bool active = position <= starNum;
    star->GetSceneObject().SetActive(active);
    if (!active) continue;
    const SpritePtr sprite = LoadSprite(GetStarPath(StarTierOf(starNum, position)));
    star->SetSprite(sprite != nullptr ? sprite->GetName() : std::string());
  }
}

std::string Item_HeroStar::GetStarPath(int32_t num) {
  const ConstantConfig* constant = ConfigMain::constant.get();
  if (constant == nullptr) return ConstantReaders::kDefaultStarPath;
  if (constant->HeroStarRes != nullptr)
    for (int32_t i = constant->HeroStarRes->Count() - 1; i >= 0; --i) {
      const auto& row = (*constant->HeroStarRes)[i];
      // The search runs from the last row back and takes the first ID not above num, so rows must
      // be in ascending ID order. With IDs 1, 6 and 11, num 7 picks row 6; a num below them all
      // gets the default path.
      if (row != nullptr && row->ID <= num) return Fun::GetSpritePath(row->Str.str());
    }
  return ConstantReaders::kDefaultStarPath;
}

bool Item_HeroStar::PopStar(int32_t starNum, std::function<void(Transform&)> done) {
  const int32_t index = PopIndexOf(starNum);
  Platform::Engine::Image* star =
      index >= 0 && index < static_cast<int32_t>(stars.size()) ? stars[index].Get() : nullptr;
  if (star == nullptr) {
    Platform::Engine::EngineLog::Warning("Item_HeroStar: no star to pop for star count " + std::to_string(starNum));
    return false;
  }
  Transform& tr = star->GetTransform();
  // The tween reads its starting scale from the star, so the star must be at 0 for it to grow in.
  tr.SetLocalScale({0, 0, 0});
  if (popTween) popTween->Kill();
  Handle<Transform> target = Platform::Engine::HandleOf(&tr);
  Handle<Item_HeroStar> self = Platform::Engine::HandleOf(this);
  popTween = HeroStarScaleTo(tr, 1, 0.2f);
  if (!popTween) return true;
  // The star grows to 1 in 0.2 seconds, dips to 0.95 in 0.05 and returns to 1 in 0.1, so done runs
  // after about 0.35 seconds. Each leg is stored in popTween, so a new pop kills whichever leg is
  // running. The lambdas are mutable because moving done out of a const capture would copy it.
  popTween->OnComplete([self, target, done = std::move(done)]() mutable {
    if (!self || !target) return;
    self->popTween = HeroStarScaleTo(*target, 0.95f, 0.05f);
    if (!self->popTween) return;
    self->popTween->OnComplete([self, target, done = std::move(done)]() mutable {
      if (!self || !target) return;
      self->popTween = HeroStarScaleTo(*target, 1, 0.1f);
      if (!self->popTween) return;
      self->popTween->OnComplete([target, done = std::move(done)] {
        if (target && done) done(*target);
      });
    });
  });
  return true;
}

void Item_HeroStar::GetStarEffectParent(int32_t starNum, EffectParentCallback callback) {
  // When no star matches the count, PopStar only logs a warning and the callback never runs.
  PopStar(starNum, [callback = std::move(callback)](Transform& star) {
    if (callback) callback(star.Find(kEffectChild));
  });
}

void Item_HeroStar::ShowSarEffect(int32_t starNum, const std::string& effectPath, const std::string& filePath) {
  // Both paths are captured by value, since the effect is played only after the pop, when the
  // caller's strings may be gone.
  PopStar(starNum, [effectPath, filePath](Transform& star) {
    ClientEffectResPool* pool = ClientEffectResPool::Shared();
    if (pool == nullptr) return;
    const EffectCompHandle effect = pool->PlayerEffectByLocalPath(
        effectPath, filePath, static_cast<int32_t>(AnimationTypeEnum::Particels),
        star.Find(kEffectChild), false);
    if (IClientEffectComp* comp = effect.Get()) comp->GetTransform().SetLocalScale({1, 1, 1});
  });
}
