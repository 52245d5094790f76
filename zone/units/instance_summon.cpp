// The summon: the guard's update, then the end of its life.

#include "zone/units/instance_summon.h"

#include "zone/data/unit_info.h"

namespace CommonAI::Zone::Instance {

void InstanceSummon::onUpdate() {
  InstanceGuard::onUpdate();
  if (IsDead()) return;
  const CommonLang::Ref<InstanceUnit> summoner = SummonerUnit();
  if (PassTimeMS() >= Template().LifeTimeMS || (summoner != nullptr && summoner->IsDead())) {
    kill(nullptr, true, nullptr);
  }
}

}  // namespace CommonAI::Zone::Instance
