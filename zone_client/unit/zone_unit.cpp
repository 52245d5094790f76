#include "zone_client/unit/zone_unit.h"

#include "zone/data/config.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone_client/layer/zone_layer.h"

namespace CommonAIClient {

using CommonAI::Zone::TemplateManager;
using CommonLang::Ref;

Ref<ZoneUnit> ZoneUnit::Create(const Ref<CommonAI::Zone::UnitInfo>& info,
                               const Ref<CommonAI::Zone::SyncUnitInfo>& syn, ZoneLayer& layer,
                               const Ref<CommonAI::Zone::AddUnitEvent>& add) {
  Ref<ZoneUnit> unit(new ZoneUnit(info, syn, layer, add));
  unit->Init();
  return unit;
}

ZoneUnit::ZoneUnit(const Ref<CommonAI::Zone::UnitInfo>& info, const Ref<CommonAI::Zone::SyncUnitInfo>& syn,
                   ZoneLayer& layer, const Ref<CommonAI::Zone::AddUnitEvent>&)
    : ZoneObject(syn->ObjectID, layer), mSyncInfo(syn), mInfo(info) {
  mName = syn->Name;
  mDisplayName = TemplateManager::Factory().ToClientDisplayName(*info, syn.get());
  mPos.x = syn->x;
  mPos.y = syn->y;
  mDirection = syn->direction;
  mIsStaticBlockable = syn->IsStaticBlockable();
}

ZoneUnit::~ZoneUnit() = default;

void ZoneUnit::Init() {}

int32_t ZoneUnit::TemplateID() const { return mInfo->ID; }
uint8_t ZoneUnit::Force() const { return mSyncInfo->Force; }
float ZoneUnit::BodySize() const { return mInfo->BodySize; }
float ZoneUnit::BodyHitSize() const { return mInfo->BodyHitSize; }
float ZoneUnit::RadiusSize() const { return mInfo->BodySize; }
bool ZoneUnit::IsActive() const { return mHP > 0; }

float ZoneUnit::GetSkillAttackRange(const CommonAI::Zone::SkillTemplate& skill) const {
  const auto& cfg = Parent().Templates().CFG();
  if (cfg != nullptr && cfg->OBJECT_ATTACK_RANGE_INCLUDE_BODYSIZE) return skill.AttackRange + mInfo->BodySize;
  return skill.AttackRange;
}

void ZoneUnit::SyncBuffStatus(
    const Ref<CommonLang::Array<CommonAI::Zone::ClientStruct::UnitBuffStatus>>&) {}

void ZoneUnit::DoEvent(const Ref<CommonAI::Zone::ObjectEvent>&) {}
void ZoneUnit::Update() {}

}  // namespace CommonAIClient
