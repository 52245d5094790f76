#pragma once

// PlayerTeamData: one stage team of the player (members by slot, a pet)
// and TeamFormation, a slot-to-hero record of an edited team. Each builds
// its battle formation on demand from the hero and pet views the script
// layer gives (ConfigTools::GetHeroUnitView, GetPetUnitView); a hero
// without a view is left out.
//
// Formations are rebuilt on every read of Formation(): holders of an
// earlier result share the same object and see it change.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>

#include "base/containers/hash_map.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace HalvoCommon {
class Formation;
}

// Slot → hero uid, in the order the slots were added.
using TeamMemberMap = CommonLang::HashMap<int32_t, int64_t>;

class PlayerTeamData {
 public:
  // Slots above this never lead a team.
  static constexpr int32_t kLeaderSearchSlot = 99;

  int64_t TeamID = 0;
  CommonLang::Str TeamName;
  CommonLang::Ref<TeamMemberMap> AllMembers = CommonLang::New<TeamMemberMap>();
  int64_t PetUid = 0;  // 0: no pet

  // Empties the cached formation's units and pets (its triggers stay) or
  // makes one, gives it the player as owner (a role view is made when it
  // has none) and adds the members' and the pet's views; the owner's
  // CombatPower is the sum of the members' MaxExp.
  CommonLang::Ref<HalvoCommon::Formation> Formation();
  void SetFormation(CommonLang::Ref<HalvoCommon::Formation> value) { formation = std::move(value); }
  bool HasMembers() const { return AllMembers != nullptr && AllMembers->Count() > 0; }
  // The uid in the smallest slot, the search starting from slot 99; 0
  // when nobody sits in the slot found (an empty team, or members only
  // above 99).
  int64_t GetLeaderID() const;

 private:
  CommonLang::Ref<HalvoCommon::Formation> formation;
};

class TeamFormation {
 public:
  int32_t teamID = 0;
  CommonLang::Str teamName;
  CommonLang::Ref<TeamMemberMap> heroIdDic = CommonLang::New<TeamMemberMap>();
  int64_t petUid = 0;  // kept for the script layer; formations have no pet

  // Empties the cached formation's units or makes one and adds the heroes'
  // views; no owner and no pet are set.
  CommonLang::Ref<HalvoCommon::Formation> Formation();
  void SetFormation(CommonLang::Ref<HalvoCommon::Formation> value) { formation = std::move(value); }

 private:
  CommonLang::Ref<HalvoCommon::Formation> formation;
};
