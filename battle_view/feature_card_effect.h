#pragma once

// FeatureCardEffect: the card that shows a unit's portrait, skill icon and
// skill name when its feature skill starts; a component on the card's
// object, pooled by the battle view. Taken from the pool, it is played
// (EnableRender(true), Play), tested every frame while playing, and when
// its animator's state on layer 0 has played through it hides itself and
// goes back to the view's pool. A card without an animator never
// completes by itself.
//
// The card loads nothing: the portrait, the icon and the name come from
// the script layer's hooks.
//
// Threading: main thread only.

#include <cstdint>

#include "platform/engine/component.h"

namespace Platform::Engine {
class Animator;
class ComponentRegistry;
class MeshRenderer;
class SpriteRenderer;
class Text;
}  // namespace Platform::Engine
class BaseBattleObject;
class BaseRenderUnit;

class FeatureCardEffect : public Platform::Engine::Behaviour {
 public:
  // Where hero portraits and skill icons lie; the script layer's hooks
  // fill and load them.
  static constexpr const char* HeroGPPath = "Image/HeroRelated/Hero_{0}/HeroGP_{1}";
  static constexpr const char* SkillIconPath = "UIAtlas/UI_SkillIconAtlas/Skill_Icon_{0}";

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Finds the children, puts the name in front (order 76), records
  // animHash.
  void OnCreate();
  void SetBattleObject(BaseBattleObject* view) noexcept { battleObject = view; }
  // The component and both sprite renderers on or off.
  void EnableRender(bool enable);
  // Shows the card for the unit's template and the skill at the unit's
  // bar, and plays it.
  void Play(BaseRenderUnit* renderUnit, int32_t unitTemplateId, int32_t skillId);
  // Portrait and icon from the script layer's hooks.
  void SetSprites(int32_t unitTemplateId, int32_t skillId);
  // Per frame: completes a play whose state has played through.
  void OnFrame();
  // Hidden, off, sprites cleared, back to the view's pool.
  void OnCompleted();

  BaseBattleObject* battleObject = nullptr;
  Platform::Engine::Handle<Platform::Engine::Animator> animator;
  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> spActor;
  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> spSkill;
  Platform::Engine::Handle<Platform::Engine::Text> skillName;
  Platform::Engine::Handle<Platform::Engine::MeshRenderer> nameMesh;
  int32_t animHash = 0;
  bool isPlaying = false;

 protected:
  void Awake() override { OnCreate(); }
  void Update() override { OnFrame(); }

 private:
  bool mFoundChildren = false;
};
