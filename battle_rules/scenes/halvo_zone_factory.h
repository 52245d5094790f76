#pragma once

// HalvoZoneFactory: the game's plug-in factory, installed with
// TemplateManager::setFactory before any editor templates load. It makes
// the game's random source and extension records and owns the game's rule
// hooks. Make it with InstanceZoneFactory::Create<HalvoZoneFactory>().
//
// CreateEditorScene makes a NormalBattleScene for a formation scene and a
// MapBattleScene for a scene naming a battle map. Units, spells and hate
// systems are the map battle's in a map battle scene (by the owner's zone
// for the hate system), the formation battle's everywhere else.
//
// Threading: shared by every zone; read-only after construction.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "battle_rules/rules/game_formula.h"
#include "zone/instance/instance_zone_factory.h"

namespace HalvoCommon {

class HalvoZoneFactory : public CommonAI::Zone::Instance::InstanceZoneFactory {
  CL_REFLECT(HalvoZoneFactory)
  HalvoZoneFactory() = default;

  enum class SceneKind : uint8_t { Formation, Map };
  struct SceneChoice {
    int32_t seed;
    SceneKind kind;
  };
  // The seed and scene kind CreateEditorScene uses for `data`: a seed of 0
  // takes the scene property's randomSeed; a scene naming a battle map
  // file is a map battle. Throws NotSupportedException when the scene data
  // carries no HalvoSceneProp.
  static SceneChoice ChooseScene(const CommonAI::Zone::ZoneEditor::SceneData& data,
                                 int32_t randomSeed);

  CommonLang::Ref<CommonLang::Random> CreateRandom(int32_t seed) override;
  CommonAI::Zone::Formula::IFormula& Formula() override { return *mFormula; }
  CommonLang::Ref<CommonAI::Zone::ZoneEditor::EditorScene> CreateEditorScene(
      CommonAI::Zone::TemplateManager& templates,
      CommonAI::Zone::Instance::InstanceZoneListener* listener,
      const CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData>& data,
      int32_t randomSeed) override;
  CommonLang::Ref<CommonAI::Zone::Instance::InstanceUnit> CreateUnit(
      CommonAI::Zone::Instance::InstanceZone& zone, const CommonLang::Ref<CommonAI::Zone::UnitInfo>& info,
      const CommonLang::Str& name, uint8_t force, int32_t level) override;
  CommonLang::Ref<CommonAI::Zone::Instance::InstanceSpell> CreateSpell(
      CommonAI::Zone::Instance::InstanceZone& zone, const CommonLang::Ref<CommonAI::Zone::SpellTemplate>& data,
      const CommonLang::Ref<CommonAI::Zone::LaunchSpell>& launch, CommonAI::Zone::Instance::InstanceUnit* launcher,
      CommonAI::Zone::Instance::InstanceZoneObject* sender) override;
  // A MapUnitHateSystem for a unit of a map battle scene, else a
  // BattleUnitHateSystem.
  CommonLang::Ref<CommonAI::Zone::Instance::HateSystem> CreateHateSystem(
      CommonAI::Zone::Instance::InstanceUnit& owner) override;
  CommonLang::Ref<CommonAI::Zone::Instance::IQuestAdapter> CreateQuestAdapter(
      CommonAI::Zone::Instance::InstanceZone& zone) override;
  CommonLang::Ref<CommonAI::Zone::ICommonConfig> CreateCommonCFG() override;
  CommonLang::Ref<CommonAI::Zone::IUnitProperties> CreateUnitProperties() override;
  // A HalvoUnitVirtual for every unit.
  CommonLang::Ref<CommonAI::Zone::Instance::IVirtualUnit> CreateUnitVirtual(
      CommonAI::Zone::Instance::InstanceUnit& owner) override;
  CommonLang::Ref<CommonAI::Zone::ISkillProperties> CreateSkillProperties() override;
  CommonLang::Ref<CommonAI::Zone::ISpellProperties> CreateSpellProperties() override;
  CommonLang::Ref<CommonAI::Zone::IBuffProperties> CreateBuffProperties() override;
  CommonLang::Ref<CommonAI::Zone::IItemProperties> CreateItemProperties() override;
  CommonLang::Ref<CommonAI::Zone::IUnitTriggerProperties> CreateTriggerProperties() override;
  CommonLang::Ref<CommonAI::Zone::ISceneProperties> CreateSceneProperties() override;
  CommonLang::Ref<CommonAI::Zone::IAttackProperties> CreateAttackProperties() override;
  CommonLang::Ref<CommonAI::Zone::ITargetProperties> CreateTargetProterties() override;

 private:
  // Made before the base part's slots are first used.
  CommonLang::Ref<GameFormula> mFormula = CommonLang::New<GameFormula>();
};

}  // namespace HalvoCommon
