#include "battle_rules/scenes/normal_battle_view_triggers.h"

#include "zone/instance/instance_zone.h"
#include "zone/units/instance_unit.h"

namespace HalvoCommon {

using CommonAI::Zone::Instance::InstanceZoneObject;

void NormalBattleViewTriggers::ForEachNearObjects(float x, float y, const NearAction& action) {
  Zone().ForEachNearObjects<InstanceZoneObject>(x, y, 100.0f,
                                                [&](InstanceZoneObject* o, bool&) { action(*o); });
}

void NormalBattleViewTriggers::check(float x, float y, bool check) {
  // The engine's leave pass (its test is always true here).
  ViewTrigger::check(x, y, false);
  if (!check || mListener == nullptr) return;
  const auto units = Zone().GetAllUnits();
  if (units == nullptr) return;
  for (const auto& u : *units) {
    if (!u->Enable()) continue;
    bool seen = false;
    for (const auto& v : InViewed()) seen = seen || v.get() == u.get();
    if (seen || !mListener->select(*this, *u)) continue;
    addViewed(*u);
    onObjectEnterView(*u);
  }
}

}  // namespace HalvoCommon
