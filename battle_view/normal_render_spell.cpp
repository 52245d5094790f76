/*
 * Recycles render spells between a view's unit node and the battle host's Back object. Show takes
 * one with Get, names and reparents it, then hands over to the base ShowOn; OnRemove runs the base
 * removal and ends in Put, which resets and parks it. The static pool outlives a single view, so
 * its handles are tested again when they are taken out. Facing and placement use the statics of
 * NormalBattleObject.
 */
#include "battle_view/normal_render_spell.h"

#include <string>
#include <vector>

#include "battle_flow/battle_main.h"
#include "battle_view/normal_battle_object.h"
#include "battle_view/spell_de.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "zone/data/spell_template.h"
#include "zone_client/spell/zone_spell.h"

using Platform::Engine::Handle;
using Platform::Engine::Transform;

void NormalRenderSpell::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.RegisterOnce<BaseRenderSpell>();
  registry.Register<NormalRenderSpell, BaseRenderSpell>("NormalRenderSpell", "Game.Battle.NormalRenderSpell");
}

CommonLang::Ref<SpellDE> NormalRenderSpell::Show(CommonAIClient::ZoneSpell& zoneSpell, const Handle<Transform>& root,
                                                 BaseBattleObject* battleObject) {
  // Tested before Get, so a missing root does not take a spell out of the pool.
  if (!root) return nullptr;
  NormalRenderSpell* spell = Get();
  if (spell == nullptr) return nullptr;
  spell->GetSceneObject().SetName(FileNameOf(zoneSpell));
  spell->GetTransform().SetParent(root.Get());
  return spell->ShowOn(zoneSpell, battleObject);
}

NormalRenderSpell* NormalRenderSpell::Get() {
  // Handles of destroyed spells are dropped for good on the way to the first live one.
  while (!pool.empty()) {
    Handle<NormalRenderSpell> spell = pool.front();
    pool.pop_front();
    if (spell && !spell->IsDestroy) return spell.Get();
  }
  const Handle<Platform::Engine::SceneObject>& back = BattleMain::Back;
  // The warm-up is installed process-wide; an engine that does not know
  // the type makes none.
  if (!back || back->GetRuntime().Registry().Of<NormalRenderSpell>() == nullptr) return nullptr;
  auto object = back->GetRuntime().CreateObject("NormalRenderSpell", &back->GetTransform());
  return object->AddComponent<NormalRenderSpell>().Get();
}

void NormalRenderSpell::Put(NormalRenderSpell* spell) {
  if (spell == nullptr || spell->IsDestroy) return;
  // Reset comes before pooling, so Get can hand the spell out without clearing it again.
  spell->ResetRenderSpell();
  if (BattleMain::Back) spell->GetTransform().SetParent(&BattleMain::Back->GetTransform());
  pool.push_back(Platform::Engine::HandleOf(spell));
}

void NormalRenderSpell::Preload() {
  // All spells are held before one is put back; otherwise Get would keep returning the spell just
  // pooled. With 2 pooled, the loop takes those 2, makes 4 more and leaves 6; with 8 pooled, it
  // leaves 8.
  std::vector<NormalRenderSpell*> taken;
  for (int32_t i = 0; i < PreloadCount; ++i) {
    NormalRenderSpell* spell = Get();
    if (spell != nullptr) taken.push_back(spell);
  }
  for (NormalRenderSpell* spell : taken) Put(spell);
}

void NormalRenderSpell::SetBattleObject(BaseBattleObject* value) {
  RenderBase::SetBattleObject(value);
  BaseRenderSpell::battleObject = value;
}

void NormalRenderSpell::FaceTo(FaceToEnum faceToEnum, float scale) {
  // A scale of 0 counts as 1: with ScaleObject 0.05, scale 0 gives 0.05 and scale 2 gives 0.1.
  const float s = (scale == 0 ? 1.0f : scale) * NormalBattleObject::ScaleObject;
  const Vector3& face = faceToEnum == FaceToEnum::Left ? VFaceLeft : VFaceRight;
  GetTransform().SetLocalScale({face.x * s, face.y * s, face.z * s});
}

float NormalRenderSpell::Direction() const { return IsValid() ? SpellDE()->zoneSpell()->Direction() : 0; }

// The 100000 matches bodyDepthDivisor in the view's Placement and the divisor in
// NormalRenderUnit::SetPos; change them together or spells and units sort differently.
void NormalRenderSpell::SyncPos() { SyncPosWith(Y(), NormalBattleObject::ScaleOffsetXY, 100000, false); }

void NormalRenderSpell::OnSyncSpellPos() { GlideToSyncedPosition(); }

void NormalRenderSpell::ResetRenderSpell() {
  BaseRenderSpell::ResetRenderSpell();
  Transform& t = GetTransform();
  t.SetLocalScale({1, 1, 1});
  t.SetLocalEulerAngles({0, 0, 0});
  // A glide left running would go on moving the parked spell.
  KillTween(moveTween);
  z = 0;
  degree = 0;
  xOffset = 0;
  yOffset = 0;
  cannonFlyCount = 0;
}

void NormalRenderSpell::OnRemove(CommonAIClient::ZoneSpell& zoneSpell) {
  // The id test makes the spell ignore the removal of a different one. IsValid comes first because
  // the wrapper is read next.
  if (!IsValid() || SpellDE()->zoneSpell()->ObjectID() != zoneSpell.ObjectID()) return;
  BaseRenderSpell::OnRemove(zoneSpell);
  Put(this);
}
