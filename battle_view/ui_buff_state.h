#pragma once

// UI_BuffState: one buff icon over a battle unit's bar, lent by the battle
// view's pool. It shows the buff's picture, a mask that fills as the buff's
// life runs out and the buff's overlay level as white picture digits.
//
// Children read when the component wakes: "maskImg" (the fill image) and
// "OverlayText" (a LangText); the icon image is the object's own.
// An icon marks itself destroyed with its object; the pool skips such icons.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

class AssetLoader;
class LangText;

namespace Platform::Engine {
class ComponentRegistry;
class Image;
}  // namespace Platform::Engine

class UI_BuffState : public Platform::Engine::Behaviour {
 public:
  static constexpr std::string_view IconPath = "UIAtlas/BattleBuffIconAtlas/BattleBuffIcon_{0}";
  static constexpr std::string_view kOverlayFontKey = "White";

  // Registers the component type ("UI_BuffState").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // The loader every icon loads its picture through; made on first use.
  static AssetLoader& assetLoader();
  // Lets go of the shared loader (tests start clean).
  static void ResetForTests();

  // The picture path of an icon id.
  static std::string IconPathOf(int32_t buffIconId);

  // True iff the buff has a life to count down.
  bool IsActive() const noexcept { return lifeTime > 0; }

  // Shows the buff `buffIconId` with `lifeMS` of life (none for 0 or less)
  // and `overlayLevel`.
  void Set(int32_t buffIconId, int32_t lifeMS, int32_t overlayLevel);
  // Levels of 1 or less change nothing.
  void SetOverlayLevel(int32_t level);
  void SetLifeTime(int32_t lifeMS);
  void ResetPassTime() noexcept { passTime = 0; }
  // Counts `intervalTime` seconds of life off.
  void UpdateMS(float intervalTime);
  // Readies the icon for the pool: nothing shown, nothing counted.
  void Clear();

  float lifeTime = 0;  // seconds
  int32_t buffIconId = 0;
  float passTime = 0;  // seconds
  Platform::Engine::Handle<Platform::Engine::Image> iconImg;
  Platform::Engine::Handle<Platform::Engine::Image> prgsImg;
  Platform::Engine::Handle<LangText> overlayText;
  bool IsDestroy = false;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void FindParts();
  void SetSprite();
  void ShowFill();
};
