#include "zone/instance/instance_spell.h"

#include <limits>

#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

SpellChainLevelInfo::SpellChainLevelInfo(int32_t spellID, int32_t chainLevel)
    : mSpellID(spellID),
      mChainLevel(chainLevel),
      mChainList(CommonLang::New<CommonLang::HashMap<uint32_t, CommonLang::Ref<InstanceUnit>>>()) {}

void SpellChainLevelInfo::AddTarget(InstanceUnit& unit) {
  CommonLang::Ref<InstanceUnit> held = CommonLang::RefOf(&unit);
  mChainList->Put(unit.ID(), held);
  mLastTarget = std::move(held);
}

bool SpellChainLevelInfo::ContainsTarget(const InstanceUnit& unit) const {
  return mChainList->Find(unit.ID()) != nullptr;
}

bool SpellChainLevelInfo::TryLaunch(int32_t spellID) {
  if (spellID != mSpellID) {
    mSpellID = spellID;
    return true;
  }
  const bool left = mChainLevel > 0;
  if (mChainLevel > std::numeric_limits<int32_t>::min())
    --mChainLevel;  // may go below 0, never wraps
  return left;
}

InstanceSpell::InstanceSpell(InstanceZone& zone, CommonLang::Ref<SpellTemplate> data,
                             CommonLang::Ref<LaunchSpell> launch, InstanceUnit* launcher,
                             InstanceZoneObject* sender)
    : InstanceZoneObject(zone, false),
      mInfo(std::move(data)),
      mLaunchData(std::move(launch)),
      mLauncherUnit(launcher),
      mSender(sender) {}

}  // namespace CommonAI::Zone::Instance
