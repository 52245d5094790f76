#pragma once

// MapRenderSpell: the render spell of the battle map view. Every shown
// spell gets a new scene object under the view's unit node; after its
// removal the emptied object stays there (with its subscriptions) until
// the view is torn down with it. Its depth is the map view's depth of the
// spell's point (the view's GetZ), negated on Layer_Body.
//
// Threading: main thread only.

#include "battle_view/base_render_spell.h"

namespace Platform::Engine {
class Transform;
}

class MapRenderSpell : public BaseRenderSpell {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Makes the spell's object under `root` (the view's unit node), its
  // wrapper and its animation; returns the wrapper, null without a root.
  static CommonLang::Ref<::SpellDE> Show(CommonAIClient::ZoneSpell& zoneSpell,
                                         const Platform::Engine::Handle<Platform::Engine::Transform>& root,
                                         BaseBattleObject* battleObject);

  // Also keeps the view as the map view whose depth the spell reads.
  void SetBattleObject(BaseBattleObject* value) override;
  // Only the sign of the local scale's x: negative for Left.
  void FaceTo(FaceToEnum faceToEnum, float scale) override;
  // The zone spell's direction, radians.
  float Direction() const override;
  void SyncPos() override;
  void OnSyncSpellPos() override;
  using BaseRenderSpell::FirstFaceTo;

  // The view whose GetZ gives the depth, or null.
  BaseBattleObject* mapBattleObj = nullptr;
};
