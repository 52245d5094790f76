/*
 * Shows a spell on the battle map: Show makes a scene object under the given root, adds this
 * component and hands over to ShowOn, while the overrides supply map depth, facing and direction.
 * The view must have been set through SetBattleObject before SyncPos can read a depth from it.
 */
#include "battle_view/map_render_spell.h"

#include <string>

#include "battle_view/base_battle_object.h"
#include "battle_view/map_battle_object.h"
#include "battle_view/spell_de.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "zone/data/spell_template.h"
#include "zone_client/spell/zone_spell.h"

using Platform::Engine::Handle;
using Platform::Engine::Transform;

void MapRenderSpell::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.RegisterOnce<BaseRenderSpell>();
  registry.Register<MapRenderSpell, BaseRenderSpell>("MapRenderSpell", "Game.Battle.MapRenderSpell");
}

CommonLang::Ref<SpellDE> MapRenderSpell::Show(CommonAIClient::ZoneSpell& zoneSpell, const Handle<Transform>& root,
                                              BaseBattleObject* battleObject) {
  if (!root) return nullptr;
  std::string fileName = FileNameOf(zoneSpell);
  auto object = root->GetSceneObject().GetRuntime().CreateObject(std::move(fileName), root.Get());
  auto spell = object->AddComponent<MapRenderSpell>();
  return spell->ShowOn(zoneSpell, battleObject);
}

void MapRenderSpell::SetBattleObject(BaseBattleObject* value) {
  RenderBase::SetBattleObject(value);
  // Without this pointer SyncPos falls back to depth 0.
  mapBattleObj = value;
  BaseRenderSpell::battleObject = value;
}

void MapRenderSpell::FaceTo(FaceToEnum faceToEnum, float /*scale*/) {
  Platform::Engine::Transform& t = GetTransform();
  Vector3 s = t.GetLocalScale();
  const bool left = faceToEnum == FaceToEnum::Left;
  // Flips just when the sign is wrong, so repeated calls do not toggle: x = 2 becomes -2 for Left,
  // and a second Left leaves it.
  if ((left && s.x > 0) || (!left && s.x < 0)) s.x = -s.x;
  t.SetLocalScale(s);
}

float MapRenderSpell::Direction() const { return IsValid() ? SpellDE()->zoneSpell()->Direction() : 0; }

void MapRenderSpell::SyncPos() {
  const float depth = mapBattleObj != nullptr ? mapBattleObj->GetZ(X(), Y()) : 0;
  // The divisor is that of the map view's depth rule, by which a cell value of 500 becomes -0.005.
  SyncPosWith(depth, MapBattleObject::ScaleOffsetXY, -100000, true);
}

void MapRenderSpell::OnSyncSpellPos() { GlideToSyncedPosition(); }
