#pragma once

// ZoneUnit: the client mirror of one zone unit. It never simulates combat:
// every value comes from the unit's snapshot, the events addressed to it
// and the position and state batches; between messages it runs the timers
// the zone only announced once.
//
// Two-phase build: Create constructs the mirror and then runs the steps
// that go through virtual slots (field sync, skills, rule object).
//
// Threading: the thread that steps the layer.

#include <cstdint>

#include "base/lang/object.h"
#include "zone/data/skill_template.h"
#include "zone/data/unit_info.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/zone_events.h"
#include "zone_client/layer/zone_object.h"

namespace CommonAIClient {

class ZoneUnit : public ZoneObject {
 public:
  // The mirror of `syn` built on a clone of its template; `add` may be null.
  static CommonLang::Ref<ZoneUnit> Create(const CommonLang::Ref<CommonAI::Zone::UnitInfo>& info,
                                          const CommonLang::Ref<CommonAI::Zone::SyncUnitInfo>& syn,
                                          ZoneLayer& layer,
                                          const CommonLang::Ref<CommonAI::Zone::AddUnitEvent>& add);
  ~ZoneUnit() override;

  const CommonLang::Ref<CommonAI::Zone::UnitInfo>& Info() const noexcept { return mInfo; }
  const CommonLang::Ref<CommonAI::Zone::SyncUnitInfo>& SyncInfo() const noexcept { return mSyncInfo; }
  int32_t TemplateID() const;
  uint8_t Force() const;
  float BodySize() const;
  float BodyHitSize() const;
  bool IsStaticBlockable() const noexcept { return mIsStaticBlockable; }
  int64_t HP() const noexcept { return mHP; }
  // HP > 0.
  virtual bool IsActive() const;
  // The skill's attack range, plus the body size when the engine config
  // counts it.
  float GetSkillAttackRange(const CommonAI::Zone::SkillTemplate& skill) const;
  // Applies a snapshot's buff list (renews known buffs, adds new ones).
  void SyncBuffStatus(const CommonLang::Ref<CommonLang::Array<CommonAI::Zone::ClientStruct::UnitBuffStatus>>& buffs);

  float RadiusSize() const override;
  CommonLang::Str Name() const override { return mName; }
  CommonLang::Str DisplayName() const override { return mDisplayName; }
  void DoEvent(const CommonLang::Ref<CommonAI::Zone::ObjectEvent>& e) override;
  void Update() override;

 protected:
  ZoneUnit(const CommonLang::Ref<CommonAI::Zone::UnitInfo>& info,
           const CommonLang::Ref<CommonAI::Zone::SyncUnitInfo>& syn, ZoneLayer& layer,
           const CommonLang::Ref<CommonAI::Zone::AddUnitEvent>& add);
  // The construction steps that run through virtual slots.
  virtual void Init();

  CommonLang::Ref<CommonAI::Zone::SyncUnitInfo> mSyncInfo;
  CommonLang::Ref<CommonAI::Zone::UnitInfo> mInfo;
  int64_t mHP = -1;
  bool mIsStaticBlockable = false;
  CommonLang::Str mName;
  CommonLang::Str mDisplayName;
};

}  // namespace CommonAIClient
