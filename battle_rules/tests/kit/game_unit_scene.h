#pragma once

// GameUnitScene: a TestBattleScene whose units are game units that record
// the big-skill launches and MP changes asked of them (the changes are
// still made). AddGameUnit places one with a side, a formation slot and a
// template id; with `plainUnits` set the engine's own unit kinds are made
// instead.
//
//   auto scene = CommonLang::New<GameUnitScene>();
//   RecordingGameUnit* u = scene->AddGameUnit(1001, 0, 2);

#include <cstdint>
#include <string>
#include <vector>

#include "base/lang/object.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/scenes/scene_border.h"
#include "battle_rules/tests/kit/test_battle_scene.h"
#include "zone/tests/kit/templates.h"
#include "zone/units/default_units.h"

namespace HalvoCommon::Testing {

class RecordingGameUnit : public HalvoUnit {
 public:
  struct MpChange {
    int32_t mp;
    MPRecoverType type;
    bool show;
    bool isKill;
  };

  using HalvoUnit::HalvoUnit;

  int32_t GetMaxSP() const override { return maxSP; }
  void LauConSkill() override { ++launches; }
  void ModifyMP(int32_t mp, MPRecoverType type, bool show, bool isKill) override {
    mpChanges.push_back({mp, type, show, isKill});
    HalvoUnit::ModifyMP(mp, type, show, isKill);
  }

  int32_t maxSP = 1000;
  int32_t launches = 0;
  std::vector<MpChange> mpChanges;
};

class GameUnitScene : public TestBattleScene {
 public:
  using TestBattleScene::TestBattleScene;

  CommonLang::Ref<CommonAI::Zone::Instance::InstanceUnit> CreateUnit(
      const CommonLang::Ref<CommonAI::Zone::UnitInfo>& info, const CommonLang::Str& name,
      uint8_t force, int32_t level) override {
    // The game's factory makes game units everywhere; plain ones come from
    // the engine's own choice.
    if (plainUnits) return CommonAI::Zone::Instance::CreateDefaultUnit(*this, info, name, force, level);
    return CommonAI::Zone::Instance::InstanceUnit::Create<RecordingGameUnit>(*this, info, name,
                                                                             force, level);
  }

  RecordingGameUnit* AddGameUnit(int32_t templateId, uint8_t force, int32_t formationIndex,
                                 const char* name = "unit") {
    auto* unit = dynamic_cast<RecordingGameUnit*>(
        AddUnit(CommonAI::Zone::testing::UnitBuilder(templateId).Name(name).HP(100), name, force,
                1, 0, 0, 0));
    if (unit != nullptr) unit->FormationIndex(formationIndex);
    return unit;
  }

  bool plainUnits = false;
};

// A GameUnitScene with a border from column 0 to 10 and rows 0 to 8,
// cells as points.
class BorderedGameUnitScene : public GameUnitScene {
 public:
  BorderedGameUnitScene() {
    sceneBorder = SceneBorder::Get(this);
    sceneBorder->RegistHandler([](int32_t col, int32_t) { return static_cast<float>(col); },
                               [](int32_t, int32_t row) { return static_cast<float>(row); });
    sceneBorder->SetColRow(0, 10, 0, 8);
  }
  ~BorderedGameUnitScene() override { SceneBorder::Put(sceneBorder); }
};

}  // namespace HalvoCommon::Testing
