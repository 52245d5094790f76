#pragma once

// ActorRes: unit and skill templates by id for the animation code. The
// templates belong to the battle editor data, which sits in the battle
// subsystems; they are reached through ActorResSource, whose default asks
// the editor manager alive now (null templates when there is none).
//
// Threading: main thread only.

#include <cstdint>

#include "base/lang/object.h"

namespace CommonAI::Zone {
class SkillTemplate;
class UnitInfo;
}  // namespace CommonAI::Zone

// Where ActorRes takes its templates from.
class ActorResSource {
 public:
  virtual ~ActorResSource() = default;
  virtual CommonLang::Ref<CommonAI::Zone::UnitInfo> LoadUnitInfo(int32_t templateID) const;
  virtual CommonLang::Ref<CommonAI::Zone::SkillTemplate> LoadSkill(int32_t templateID) const;

  // The installed source, or the default one.
  static const ActorResSource& Current();
  // Installs `source` (null: the default); the caller keeps it alive.
  static void Install(const ActorResSource* source) noexcept;
};

class ActorRes {
 public:
  // The unit template; its FileName is the unit's skeletal file. Null for
  // an unknown id.
  static CommonLang::Ref<CommonAI::Zone::UnitInfo> GetActorUnitInfo(int32_t templateID);
  static CommonLang::Ref<CommonAI::Zone::SkillTemplate> GetSkillTemplate(int32_t templateID);
};
