#pragma once

// Small item-cell widgets that turn one script call into a finished look:
// Item_CommonTitleBg (a quality's tint on two backgrounds), Item_RedPoint
// (a plain dot or a number badge), HeadPortraitHelper (a head in its
// frame), Item_HomelandAltar (an endless pulse) and OrdinaryCardEffect
// (restarts a card shader's own clock).
//
// Sprites load through the owning panel; colours come from Fun::GetColor,
// tints from the constant table's AtlasTitlleBgColor rows.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "frame/ports/ui_base.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/tween.h"

class LangText;

namespace Platform::Engine {
class Image;
class Material;
class Transform;
}  // namespace Platform::Engine

class Item_CommonTitleBg : public Platform::Engine::Behaviour {
 public:
  // Every row of that quality tints both images, in row order, so the
  // last matching row wins; with none they keep their colour.
  void ChangeColorByQuality(int32_t quality);

  Platform::Engine::Handle<Platform::Engine::Image> bg1;
  Platform::Engine::Handle<Platform::Engine::Image> bg2;
};

class Item_RedPoint : public LifecycleComp {
 public:
  static constexpr int32_t kPlainDot = 1;
  static constexpr int32_t kNumberBadge = 2;
  // From this count on the badge shows a "+" after the number.
  static constexpr int32_t kPlusFrom = 100;

  // The plain dot ends up active exactly when `isShow`; the badge is
  // active for a number badge.
  void Show(bool isShow, int32_t redType, int32_t redNum);
  // The badge text of a count.
  static std::string BadgeText(int32_t redNum);

  // Kept for the scripts' bindings; they do nothing.
  void SetID(int32_t /*cfgID*/) {}
  void SetPos() {}
  void AppendRedPoint(int32_t /*targetID*/) {}
  void Check(int32_t /*funcType*/, int32_t /*target*/) {}
  void OnClick(int32_t /*targetID*/) {}
  void OnSelected(bool /*isShow*/) {}

  Platform::Engine::Handle<Platform::Engine::Transform> normalTrans;
  Platform::Engine::Handle<Platform::Engine::Transform> numTrans;
  Platform::Engine::Handle<LangText> numTxt;
  bool redIsShow = false;
  int32_t showRedType = 0;
};

class HeadPortraitHelper : public UIBase {
 public:
  void ChangeShow(const std::string& framePath, const std::string& iconPath);
  void ChangeHead(const std::string& iconPath);
  // The frame takes its sprite's own size.
  void ChangeFrame(const std::string& framePath);

  Platform::Engine::Handle<Platform::Engine::Image> frameImg;
  Platform::Engine::Handle<Platform::Engine::Image> headIcon;
};

class Item_HomelandAltar : public UIBase {
 public:
  static constexpr float kPulseScale = 0.9f;
  static constexpr float kPulseSeconds = 0.5f;

  // Scale 1, then to kPulseScale and back, endlessly.
  void PlayDOScaleLoops();
  // Kills the pulse, then the panel base's step.
  void Dispose() override;

  Platform::Engine::TweenHandle _twScaleLoops;

 protected:
  // The panel base's creation step does not run here; the loader is made
  // on first need.
  void OnCreate() override {}
};

class OrdinaryCardEffect : public Platform::Engine::Behaviour {
 public:
  static constexpr const char* kTimeProperty = "_CustomTime";

  // Sets the material's "_CustomTime" to the time since the scene loaded.
  void ResetTime();

  std::shared_ptr<Platform::Engine::Material> material;

 protected:
  // Takes the renderer's own material instance.
  void Awake() override;
};

// Gives `image` the sprite's name (none: no sprite); nothing without an
// image.
void ItemWidgetsSetSprite(Platform::Engine::Image* image, const UIBase::SpritePtr& sprite);
