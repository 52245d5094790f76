#pragma once

// Item_HeroStar: the star row of a hero. Beyond five stars the row stays
// five wide and its first stars take the next tier's sprite (seven stars:
// two of the second tier, three of the first). A "pop" scales one star in
// and hands its child "EffectTrans" to a callback or plays an effect
// under it.
//
// Sprites load through the panel; tier sprites come from the constant
// table's HeroStarRes rows. A star count whose star image does not exist
// (below 1 among them) pops nothing and logs.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frame/ports/ui_base.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class GridLayoutGroup;
class Image;
class Transform;
}  // namespace Platform::Engine

class Item_HeroStar : public UIBase {
 public:
  using EffectParentCallback = std::function<void(Platform::Engine::Handle<Platform::Engine::Transform>)>;

  static constexpr int32_t kRowWidth = 5;
  static constexpr const char* kEffectChild = "EffectTrans";

  std::vector<Platform::Engine::Handle<Platform::Engine::Image>> stars;
  std::vector<Platform::Engine::Handle<Platform::Engine::Image>> starBgs;
  Platform::Engine::Handle<Platform::Engine::GridLayoutGroup> bgGrid;
  Platform::Engine::Handle<Platform::Engine::GridLayoutGroup> starGrid;

  void ShowStar(int32_t starNum, int32_t maxStar);
  std::string GetStarPath(int32_t num);
  void GetStarEffectParent(int32_t starNum, EffectParentCallback callback);
  void ShowSarEffect(int32_t starNum, const std::string& effectPath, const std::string& filePath);

  // The tier a star at `position` (from 1) of a row of `starNum` shows.
  static int32_t StarTierOf(int32_t starNum, int32_t position) noexcept;
  // The index in `stars` that a pop of `starNum` reaches.
  static int32_t PopIndexOf(int32_t starNum) noexcept;

 private:
  // Scales the star in and calls `done` with it at the end; false when
  // there is no such star.
  bool PopStar(int32_t starNum, std::function<void(Platform::Engine::Transform&)> done);

  Platform::Engine::TweenHandle popTween;
};
