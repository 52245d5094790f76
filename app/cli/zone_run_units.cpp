#include "app/cli/zone_run_units.h"

#include <algorithm>
#include <limits>

#include "zone/data/launch_spell.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/formula/i_formula.h"
#include "zone/editor/scene_data.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/unit_events.h"

namespace tolvane {

using namespace CommonAI::Zone;
using CommonAI::Zone::Instance::InstanceUnit;
using CommonAI::Zone::Instance::InstanceZone;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

CasterUnit::CasterUnit(CreateKey key, InstanceZone& zone, const Ref<UnitInfo>& info, const Str& name,
                       uint8_t force, int32_t level, const CasterSettings& settings)
    : InstanceUnit(key, zone, info, name, force, level), mSettings(settings), mLaunch(New<LaunchSpell>()) {
  mLaunch->SpellID = mSettings.spellID;
}

Ref<SyncObjectInfo> CasterUnit::GenSyncInfo(bool) {
  auto sync = New<SyncUnitInfo>();
  sync->ObjectID = ID();
  sync->TemplateID = Info() != nullptr ? Info()->ID : 0;
  sync->x = X();
  sync->y = Y();
  sync->direction = Direction();
  sync->Force = Force();
  sync->Level = Level();
  sync->Name = Name();
  return sync;
}

bool CasterUnit::doHitAttack(InstanceUnit& attacker, CommonAI::Zone::Formula::AttackSource& source) {
  if (!IsActive()) return true;
  InstanceZone& zone = Parent();
  const int64_t hp = TemplateManager::Factory().Formula().OnHit(attacker, source, *this);
  CurrentHP(std::max<int64_t>(0, CurrentHP() - hp));
  if (!zone.CloseQueueEvent()) {
    auto hit = New<UnitHitEvent>(ID());
    hit->senderId = attacker.ID();
    hit->hp = hp;
    hit->isDead(IsDead());
    zone.queueObjectEvent(*this, hit);
  }
  zone.cb_unitDamageCallBack(*this, &attacker, hp, &source);
  if (IsDead()) zone.cb_unitDeadCallBack(*this, &attacker, &source);
  return true;
}

void CasterUnit::onAdded() {
  // Staggers the casters; one draw per unit, in the order they are added.
  mUntilCastMS = Parent().RandomN()->Next(0, mSettings.castIntervalMS);
}

InstanceUnit* NearestLivingFoe(const InstanceUnit& self) {
  InstanceUnit* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (const Ref<InstanceUnit>& ref : self.Parent().AllUnits()) {
    InstanceUnit* u = ref.get();
    if (u == &self || u->Force() == self.Force() || !u->IsActive()) continue;
    const float dx = u->X() - self.X();
    const float dy = u->Y() - self.Y();
    const float d = dx * dx + dy * dy;
    if (d < bestDistance) {  // ties keep the first in unit order
      bestDistance = d;
      best = u;
    }
  }
  return best;
}

void CasterUnit::onUpdate() {
  if (!IsActive()) return;
  mUntilCastMS -= Parent().UpdateIntervalMS();
  if (mUntilCastMS > 0) return;
  mUntilCastMS += mSettings.castIntervalMS;
  InstanceUnit* target = NearestLivingFoe(*this);
  if (target == nullptr) return;
  faceTo(target->X(), target->Y());
  Parent().unitLaunchSpell(*this, mLaunch, X(), Y(), target->ID(), nullptr);
  ++mCasts;
  if (auto* scene = dynamic_cast<RunScene*>(&Parent())) scene->NoteCast();
}

RunScene::RunScene(TemplateManager* templates, Instance::InstanceZoneListener* listener,
                   const Ref<ZoneEditor::SceneData>& data, int32_t randomSeed, const CasterSettings& settings)
    : EditorScene(templates, listener, data, 9, randomSeed), mSettings(settings) {}

Ref<InstanceUnit> RunScene::CreateUnit(const Ref<UnitInfo>& info, const Str& name, uint8_t force, int32_t level) {
  if (info == nullptr) return nullptr;
  return InstanceUnit::Create<CasterUnit>(*this, info, name, force, level, mSettings);
}

Ref<RunScene> MakeRunScene(TemplateManager& templates, Instance::InstanceZoneListener* listener,
                           const Ref<ZoneEditor::SceneData>& data, int32_t randomSeed,
                           const CasterSettings& settings) {
  auto scene = New<RunScene>(&templates, listener, data, Instance::InstanceZoneFactory::EditorSceneSeed(randomSeed),
                             settings);
  if (data->ZoneData() != nullptr) scene->SetupTerrain(*data);
  return scene;
}

int32_t PlaceSceneObjects(ZoneEditor::EditorScene& scene) {
  const Ref<ZoneEditor::SceneData> data = scene.Data();
  if (data == nullptr) return 0;
  for (const auto& u : *data->Units) scene.AddEditUnit(u);
  for (const auto& i : *data->Items) scene.AddEditItem(i);
  for (const auto& p : *data->Points) scene.BindEditAbility(p);
  for (const auto& r : *data->Regions) scene.BindEditAbility(r);
  for (const auto& a : *data->Areas) scene.BindEditAbility(a);
  return scene.AllUnitsCount();
}

int32_t AliveUnitCount(InstanceZone& zone) {
  int32_t alive = 0;
  for (const Ref<InstanceUnit>& u : zone.AllUnits())
    if (!u->IsDead()) ++alive;
  return alive;
}

}  // namespace tolvane
