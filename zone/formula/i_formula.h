#pragma once

// IFormula: the game's rules. The engine simulates movement, skills,
// spells, buffs and hits, but every number that makes a battle a particular
// game's battle comes from these hooks: questions asked before acting,
// computations delegated, notices sent. Every hook has a default, so the
// engine runs unchanged with the default rules (SimpleFormula) and a game
// overrides only what it needs. The hooks run on the thread that steps the
// zone. The slot order below is fixed.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/containers/atomic_cells.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/log/logger.h"
#include "base/math/vector2.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone {
class SpellTemplate;
class BuffTemplate;
class ItemTemplate;
class UnitInfo;
class UnitTriggerTemplate;
class LaunchSpell;
class LaunchSkill;
class SummonUnit;
class BaseTriggerEvent;
class Action;
class ObjectAction;
class ITargetProperties;
class ItemTemplate;
namespace ZoneEditor {
class XCSVMeta;
}
}  // namespace CommonAI::Zone

namespace CommonAI::Zone {

// How a custom target selection was asked for.
enum class ModeSelectTargetEnum : int32_t { ModeSkill = 0, ModeSpell = 1 };
CL_ENUM_DECLARE(ModeSelectTargetEnum);

}  // namespace CommonAI::Zone

namespace CommonAI::Zone::Formula {

using CommonLang::List;
using CommonLang::Ref;
using CommonLang::Str;
using Instance::InstanceItem;
using Instance::InstanceUnit;
using Instance::InstanceZone;

class AttackSource;

class IFormula : public CommonLang::Object {
  CL_REFLECT(IFormula)
  ~IFormula() override = default;

  // 1.
  virtual void BindLogger(CommonLang::Logger& log);
  // 2. After the data loader loaded every template.
  virtual void InitPluginsData(ZoneEditor::EditorTemplates& data_root);
  // 3 to 5: editor tooling.
  virtual void OnEditorSaving(ZoneEditor::EditorTemplatesData& datas, const Str& data_root, List<Str>& savedfiles,
                              CommonLang::AtomicFloat& progress_percent);
  virtual void ListXCSVFiles(const Str& data_root, List<Str>& xls_files);
  virtual void OnEditorPluginSaved(ZoneEditor::EditorTemplatesData& datas,
                                   List<Ref<ZoneEditor::XCSVMeta>>& xls2csv, List<Str>& savedfiles,
                                   CommonLang::AtomicFloat& progress_percent);
  // 6. The hit points a hit takes (negative heals); default: the attack
  // record's Attack value.
  virtual int64_t OnHit(InstanceUnit& attacker, AttackSource& attack, InstanceUnit& targget);
  // 7.
  virtual void OnUnitDead(InstanceUnit& targget, InstanceUnit* killer, AttackSource* source);
  // 8.
  virtual void OnUnitRemoved(InstanceUnit& unit);
  // 9. False refuses the launch.
  virtual bool TryLaunchSkill(InstanceUnit& attacker, InstanceUnit::SkillState& skill,
                              InstanceUnit::LaunchSkillParam& param);
  // 10.
  virtual void SkillStop(InstanceUnit& attacker, InstanceUnit::SkillState& skill);
  // 11. True rebuilds the unit's skills from its template.
  virtual bool TryResetSkill(InstanceUnit& owner);
  // 12. False cancels; the hook may replace the template.
  virtual bool TryLaunchSpell(InstanceUnit& launcher, Ref<SpellTemplate>& spell);
  // 13. A skill key frame that launches a spell: false skips it.
  virtual bool TryLaunchSpell(InstanceUnit& launcher, const Ref<LaunchSpell>& launchSpell);
  // 14. False refuses; the hook may replace the template and attach a tag.
  virtual bool TryAddBuff(InstanceUnit& owner, InstanceUnit* sender, Ref<BuffTemplate>& buff,
                          Ref<CommonLang::Object>& tag);
  // 15. Before each event of a unit trigger is tested.
  virtual bool TryLaunchTrigger(InstanceUnit& owner, UnitTriggerTemplate& trigger, BaseTriggerEvent& evt,
                                AttackSource* source);
  // 16. May change the summon record; a Count of 0 then summons nothing.
  virtual void TryLaunchSummonSpell(InstanceUnit& owner, SummonUnit& summon);
  // 17. False summons nothing; the hook may replace template and name.
  virtual bool TrySummonUnit(InstanceUnit& owner, SummonUnit& summon, Ref<UnitInfo>& summonUnit, Str& name);
  // 18.
  virtual bool TryUseItem(InstanceUnit& owner, ItemTemplate& item, InstanceUnit* item_creater);
  // 19. True: the rules added the key frame's self-buff.
  virtual bool TryAddSelfBuff(InstanceUnit& owner, LaunchSkill& skill);
  // 20.
  virtual bool TryCheckSpellLife(InstanceUnit& launcher, LaunchSpell& launchSpell);
  // 21.
  virtual void BlockTargetSkill(InstanceUnit& attacker, InstanceUnit& target, int32_t attackSkillId,
                                int32_t blockedSkillId);
  // 22.
  virtual void BindSummonUnitBuff(InstanceUnit& launcher, InstanceUnit& summonUnit, SummonUnit& summon);
  // 23. A found unit is targeted; null keeps the engine's choice.
  virtual InstanceUnit* TryGetTargetForRandom(InstanceUnit& launcher, const List<InstanceUnit*>& targets);
  // 24 to 28: custom target selection.
  virtual InstanceUnit* TryGetTargetForTargetProperties(InstanceUnit& launcher, ITargetProperties* properties,
                                                        ModeSelectTargetEnum modeSelectTarget);
  virtual Ref<List<InstanceUnit*>> TryGetMoreTargetByTargetProperties(InstanceUnit& launcher,
                                                                      ITargetProperties* properties,
                                                                      int32_t targetCount,
                                                                      ModeSelectTargetEnum selectTargetEnum);
  virtual Ref<List<CommonLang::Vector::Vector2>> TryGetScenePosByTargetProperties(
      InstanceUnit& launcher, ITargetProperties* properties, int32_t targetCount,
      ModeSelectTargetEnum selectTargetEnum);
  virtual bool IsTargetByScenePosByTargetProperties(ITargetProperties* properties);
  virtual Ref<CommonLang::Vector::Vector2> GetScenePosByTargetProperties(InstanceUnit& launcher,
                                                                         ITargetProperties* properties);
  // 29.
  virtual bool IsSpellTarget(InstanceUnit& launcher, InstanceUnit& target, SpellTemplate& spellTemplate);
  // 30.
  virtual void OnTriggerStart(InstanceUnit& unit, InstanceUnit::TriggerState& trigger, InstanceUnit* target,
                              int64_t value, AttackSource* attackSource);
  // 31. With the zone's update interval.
  virtual void OnUpdateTriggerSkill(InstanceUnit& unit, int32_t intervalMS);
  // 32 to 34.
  virtual void OnBuffBegin(InstanceUnit& unit, InstanceUnit::BuffState& buff, InstanceUnit* sender);
  virtual void OnBuffUpdate(InstanceUnit& unit, InstanceUnit::BuffState& buff, int32_t time);
  virtual void OnBuffEnd(InstanceUnit& unit, InstanceUnit::BuffState& buff, const Str& result);
  // 35 to 37.
  virtual void OnGotInventoryItem(InstanceUnit& unit, ItemTemplate& item);
  virtual void OnLostInventoryItem(InstanceUnit& unit, ItemTemplate& item);
  virtual void OnUseItem(InstanceUnit& unit, ItemTemplate& item, InstanceUnit* item_creater);
  // 38. The link target id of a linking buff.
  virtual uint32_t GetLinkTargetID(InstanceUnit& unit, InstanceUnit::BuffState& buff, InstanceUnit* sender);
  // 39, 40. After a zone-level or a unit action was handled.
  virtual void OnZoneHandleNetMessage(InstanceZone& zone, Action& action);
  virtual void OnUnitHandleNetMessage(InstanceUnit& unit, ObjectAction& action);
};

}  // namespace CommonAI::Zone::Formula
