#pragma once

// PanelFeatureUnit: the animated portrait of a unit launching its feature.
// One panel per process: the first Show loads it through the view's
// loader, later shows move it; when its animation has played through it is
// parked far outside the view under the battle host's root. The portrait
// stays loaded while the same unit template cuts in again during a play.
//
// Threading: main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class Animator;
class ComponentRegistry;
class Image;
class Transform;
}  // namespace Platform::Engine
class AssetLoader;
class BaseBattleObject;
class BaseRenderUnit;

class PanelFeatureUnit : public Platform::Engine::Behaviour {
 public:
  static constexpr std::string_view Path = "Prefabs/Spell/BigSkill_Astral_1/BigSkill_Astral_1";
  static constexpr std::string_view UnitImagePath = "bian/tu";
  static constexpr int32_t FaceLeft = 1;

  static inline Platform::Engine::Handle<PanelFeatureUnit> instance;
  static void ResetForTests();

  // Registers the component ("PanelFeatureUnit" / "Game.Battle.PanelFeatureUnit").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // The panel under `parent` above the unit, facing `face` (1 left, 0
  // right), playing for the unit's template; null when it cannot be made.
  static PanelFeatureUnit* Show(BaseBattleObject* battleObject, Platform::Engine::Transform* parent,
                                BaseRenderUnit* renderUnit, int32_t face);
  // The same for a unit given by its height and template.
  static PanelFeatureUnit* Show(BaseBattleObject* battleObject, Platform::Engine::Transform* parent,
                                float unitHeight, int32_t unitTemplateId, int32_t face);
  static void Recover();
  static void Destroy(AssetLoader& assetLoader);
  static void ChangeSpeed(float scale);

  void Set(BaseBattleObject* battleObject, int32_t unitTemplateId);
  bool SetUnitSprite(BaseBattleObject* battleObject, int32_t unitTemplateId);
  void Dispose();

  Platform::Engine::Handle<Platform::Engine::Animator> animator;
  Platform::Engine::Handle<Platform::Engine::Image> unitImage;
  std::string actName = "BigSkill_Astral_1_Anim";
  int32_t unitId = 0;
  bool isPlay = false;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The portrait image; a template's children come after its root's
  // components, so a missing one is looked for again on use.
  void FindUnitImage();
};
