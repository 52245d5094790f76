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
  // A copy, as entering the view may change the zone's list; its storage
  // is kept for the next frame (taken out while in use, so that a nested
  // check makes its own).
  std::vector<CommonLang::Ref<CommonAI::Zone::Instance::InstanceUnit>> units = std::move(mUnits);
  const auto& all = Zone().AllUnits();
  for (int32_t i = 0; i < all.Count(); ++i) units.push_back(all[i]);
  for (const auto& u : units) {
    if (!u->Enable()) continue;
    bool seen = false;
    for (const auto& v : InViewed()) seen = seen || v.get() == u.get();
    if (seen || !mListener->select(*this, *u)) continue;
    addViewed(*u);
    onObjectEnterView(*u);
  }
  units.clear();
  mUnits = std::move(units);
}

}  // namespace HalvoCommon
