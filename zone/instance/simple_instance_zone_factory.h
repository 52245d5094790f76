#pragma once

// The engine's default factory: empty property blocks, rules that change
// nothing, a quest adapter that ignores requests. Installed until the game
// installs its own.

#include "base/lang/object.h"
#include "zone/formula/simple_formula.h"
#include "zone/instance/i_quest_adapter.h"
#include "zone/instance/instance_zone_factory.h"

namespace CommonAI::Zone::Instance {

class SimpleQuestAdapter : public CommonLang::Object, public IQuestAdapter {
  CL_REFLECT(SimpleQuestAdapter)
  // The zone goes to the base, which hands the answers to it.
  explicit SimpleQuestAdapter(InstanceZone* zone) : IQuestAdapter(zone) {}
  void DoAcceptQuest(const Str&, const Str&, const Str&) override {}
  void DoCommitQuest(const Str&, const Str&, const Str&) override {}
  void DoDropQuest(const Str&, const Str&, const Str&) override {}
  void DoUpdateQuestStatus(const Str&, const Str&, const Str&, const Str&) override {}
};

class SimpleInstanceZoneFactory : public InstanceZoneFactory {
  CL_REFLECT(SimpleInstanceZoneFactory)
  Zone::Formula::IFormula& Formula() override { return *mFormula; }
  Ref<IQuestAdapter> CreateQuestAdapter(InstanceZone& zone) override;
  Ref<ICommonConfig> CreateCommonCFG() override;
  Ref<IUnitProperties> CreateUnitProperties() override;
  Ref<ISkillProperties> CreateSkillProperties() override;
  Ref<ISpellProperties> CreateSpellProperties() override;
  Ref<IBuffProperties> CreateBuffProperties() override;
  Ref<IItemProperties> CreateItemProperties() override;
  Ref<IUnitTriggerProperties> CreateTriggerProperties() override;
  Ref<ISceneProperties> CreateSceneProperties() override;
  Ref<IAttackProperties> CreateAttackProperties() override;
  Ref<ITargetProperties> CreateTargetProterties() override;

 private:
  Ref<Zone::Formula::SimpleFormula> mFormula = CommonLang::New<Zone::Formula::SimpleFormula>();
};

}  // namespace CommonAI::Zone::Instance
