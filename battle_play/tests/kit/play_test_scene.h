/*
 * Replaces the flow of a battle with scripted outcomes, so tests can drive the code around a scene
 * without real combat. PlayTestFactory makes the scene; starting a formation resets the stage
 * through BeginStage, and UpdateReport then counts frames and compares them with the script of
 * that stage. Units enter through Place, which builds a template on the spot and links the unit
 * back to its view. Scripts and HP values are plain public fields, to be filled in before the
 * frames or formations that use them.
 */
#pragma once

// PlayTestScene: a battle scene whose stage machine a test scripts, made
// by PlayTestFactory in place of the real battle scenes. Each stage (the
// first formations, then every next formation) follows one StageScript:
// Guard after `guardAfter` report frames, the battle ended with `win` after
// `endAfter` frames (never when negative), an exception on frame
// `throwAt`. A time-out ends the battle as lost unless `timeOutEnds` is
// cleared. Formation views become
// game units of 100 HP (or `hpOf[templateID]`) linked to their views.

#include <cstdint>
#include <map>
#include <stdexcept>
#include <vector>

#include "base/lang/object.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/scenes/battle_army.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/halvo_random.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "battle_rules/scenes/halvo_zone_factory.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "zone/data/template_manager.h"
#include "zone/editor/scene_data.h"
#include "zone/tests/kit/templates.h"

namespace HalvoCommon::Testing {

// Frames count from 1, because the counter is raised before it is compared. With guardAfter 2 and
// endAfter 5, the second report frame sets Guard and the fifth ends the battle. The default
// guardAfter of 0 matches no frame, so such a script does not set Guard itself.
struct StageScript {
  int32_t guardAfter = 0;
  int32_t endAfter = -1;
  bool win = true;
  int32_t throwAt = -1;
};

class PlayTestScene : public HalvoBaseScene {
 public:
  PlayTestScene(CommonAI::Zone::TemplateManager* templates,
                CommonAI::Zone::Instance::InstanceZoneListener* listener,
                const CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData>& data, int32_t seed)
      : HalvoBaseScene(templates, listener, data, 1, seed) {
    random = CommonLang::New<HalvoRandom>(seed);
  }

  // Units are made as HalvoUnit, the type Place casts to before it can set an index and link a
  // view.
  CommonLang::Ref<CommonAI::Zone::Instance::InstanceUnit> CreateUnit(
      const CommonLang::Ref<CommonAI::Zone::UnitInfo>& info, const CommonLang::Str& name,
      uint8_t force, int32_t level) override {
    return CommonAI::Zone::Instance::InstanceUnit::Create<HalvoUnit>(*this, info, name, force, level);
  }

  void UpdateReport(int32_t intervalMS) override {
    HalvoBaseScene::UpdateReport(intervalMS);
    ++stageFrames;
    ++totalFrames;
    const StageScript& s = Script();
    // Thrown before the Guard and end checks, so a failing frame changes neither, though both
    // counters have already moved on.
    if (s.throwAt == stageFrames) throw std::runtime_error("scripted frame failure");
    if (stageFrames == s.guardAfter) state = StageState::Guard;
    // The IsBattleOver test keeps the script from ending a battle twice, or from overwriting a
    // result already set by a time-out.
    if (!IsBattleOver && s.endAfter >= 0 && stageFrames >= s.endAfter) EndBattle(s.win);
  }

  void InitFirstFormations(CommonLang::Ref<Formation> home, CommonLang::Ref<Formation> visit,
                           bool isHomeAuto, bool canContinue) override {
    // The stage is reset before the base call, so the base starts from Formate with no result, and
    // what it sets itself is not overwritten.
    stage = 0;
    BeginStage();
    HalvoBaseScene::InitFirstFormations(home, visit, isHomeAuto, canContinue);
  }
  void SetNextBattleFormation(CommonLang::Ref<Formation> visit, bool isHomeAuto,
                              bool canContinue) override {
    ++stage;
    BeginStage();
    HalvoBaseScene::SetNextBattleFormation(visit, isHomeAuto, canContinue);
  }
  // Time-outs are counted even when timeOutEnds is cleared, so a test can see that one arrived
  // without the battle ending.
  void TimeOut() override {
    HalvoBaseScene::TimeOut();
    ++timeOuts;
    if (timeOutEnds) EndBattle(false);
  }

  // Units, pets and triggers all become ordinary units here; only the index from their view tells
  // them apart.
  void AddFormateUnit(const CommonLang::Ref<HalvoUnitView>& view, uint8_t force) override { Place(view, force); }
  void AddFormatePet(const CommonLang::Ref<HalvoUnitView>& view, uint8_t force) override { Place(view, force); }
  void AddFormateTrigger(const CommonLang::Ref<HalvoUnitView>& view, uint8_t force) override {
    Place(view, force);
  }
  // Column and row serve directly as coordinates, so cell (2, 1) lies at (2.0, 1.0).
  CommonLang::Ref<Vector2> ToPosition(int32_t col, int32_t row) override {
    return CommonLang::New<Vector2>(static_cast<float>(col), static_cast<float>(row));
  }
  // Reliefs, borders and target positions play no part in these scenes: the hooks do nothing and
  // the position queries answer null.
  void AppendReliefFormations() override {}
  CommonLang::Ref<PositionList> GetMoreScenePos(CommonAI::Zone::Instance::InstanceUnit&,
                                                const HalvoTargetSelectProp&, int32_t,
                                                CommonAI::Zone::ModeSelectTargetEnum) override {
    return nullptr;
  }
  void CheckBorder(HalvoUnit&) override {}
  CommonLang::Ref<Vector2> GetRandomScenePosInBorderSide() override { return nullptr; }
  CommonLang::Ref<Vector2> GetRandomScenePosInBorder() override { return nullptr; }
  CommonLang::Ref<Vector2> GetScenePosBySelectProp(CommonAI::Zone::Instance::InstanceUnit&,
                                                   const HalvoTargetSelectProp&) override {
    return nullptr;
  }
  CommonLang::Ref<Vector2> GetUnitMoveSkillTargetPoint(const HalvoTargetSelectProp&) override {
    return nullptr;
  }
  bool OpenFeatureDisplay() override { return false; }
  bool IsFormateReady(HalvoUnit&) override { return true; }
  void ChangeToWaitState() override {}
  void ChangeToPlayIPEState() override {}
  void ChangeToGuardState() override { state = StageState::Guard; }
  void ChangeToGameOver() override {}

  // The script of the running stage; the last one repeats.
  const StageScript& Script() const {
    // Static because a reference to it is returned. With no scripts set, a stage neither ends nor
    // throws by script.
    static const StageScript kDefault;
    if (scripts.empty()) return kDefault;
    // Clamps to the last entry: with two scripts, stage 5 still runs scripts[1].
    return scripts[static_cast<size_t>(stage) < scripts.size() ? stage : scripts.size() - 1];
  }

  std::vector<StageScript> scripts;
  // Read when a unit is placed, so a later change does not touch units already in the scene.
  // Values must fit 32 bits, as the template's HP is cast down to that.
  std::map<int32_t, int64_t> hpOf;
  int32_t stage = 0;
  int32_t stageFrames = 0;
  int32_t totalFrames = 0;
  int32_t timeOuts = 0;
  bool timeOutEnds = true;
  // Stage numbers in the order they began; a first formation followed by two more gives 0, 1, 2.
  std::vector<int32_t> stagesStarted;

 private:
  // Leaves IsBattleOver as it is; while that stays true, the new stage's script cannot end the
  // battle.
  void BeginStage() {
    stageFrames = 0;
    state = StageState::Formate;
    result = nullptr;
    stagesStarted.push_back(stage);
  }
  void EndBattle(bool win) {
    IsBattleOver = true;
    // Must come before the write to result: BeginStage left result null, and the write needs an
    // object there.
    SendGameOverEvent();
    result->isWin = win;
  }
  void Place(const CommonLang::Ref<HalvoUnitView>& view, uint8_t force) {
    if (view == nullptr) return;
    // The count test comes first so that looking up an unlisted template does not insert a zero
    // entry into hpOf.
    const auto hp = hpOf.count(view->TemplateID) != 0 ? hpOf[view->TemplateID] : 100;
    auto* unit = AddUnit(CommonAI::Zone::testing::UnitBuilder(view->TemplateID)
                             .Name("unit")
                             .HP(static_cast<int32_t>(hp))
                             .Build(),
                         "unit", force, 1, 0, 0, 0);
    auto* game = dynamic_cast<HalvoUnit*>(unit);
    if (game == nullptr) return;
    game->FormationIndex(view->Index);
    game->CurrentHP(hp);
    // AddUnit gives a raw pointer, so the view's reference is obtained through the Object base and
    // cast back to HalvoUnit.
    view->unit = std::dynamic_pointer_cast<HalvoUnit>(
        CommonLang::RefOf(static_cast<CommonLang::Object*>(game)));
  }
};

// The game's factory, but battle scenes are PlayTestScenes.
class PlayTestFactory : public HalvoZoneFactory {
 public:
  // The new scene has no scripts yet and follows the default one until a test fills them in on the
  // scene itself.
  CommonLang::Ref<CommonAI::Zone::ZoneEditor::EditorScene> CreateEditorScene(
      CommonAI::Zone::TemplateManager& templates,
      CommonAI::Zone::Instance::InstanceZoneListener* listener,
      const CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData>& data,
      int32_t randomSeed) override {
    return CommonLang::New<PlayTestScene>(&templates, listener, data, randomSeed);
  }
};

// Scene data with a HalvoSceneProp block and that time limit.
inline CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData> PlaySceneData(int32_t limitSEC,
                                                                             int32_t id = 9001) {
  auto data = CommonLang::New<CommonAI::Zone::ZoneEditor::SceneData>();
  data->ID = id;
  data->Name = "play scene";
  data->TotalTimeLimitSEC = limitSEC;
  data->Properties = CommonLang::New<HalvoSceneProp>();
  return data;
}

}  // namespace HalvoCommon::Testing
