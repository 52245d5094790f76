#pragma once

// TestBattleScene: a battle scene for tests. Grid cell (col, row) is the
// scene point (col, row); the formation entry points only record what they
// are asked to place; the zone's random source is a HalvoRandom of the
// given seed. Scene positions are none, stage changes do nothing, every
// unit is formation-ready, and features show while `featureDisplay` is
// set. Make it with New<TestBattleScene>(...) (the scene hands
// itself to scripts by reference).
//
//   auto scene = CommonLang::New<TestBattleScene>();
//   scene->OnInitScene(state);  // a FakeLuaState

#include <cstdint>
#include <vector>

#include "base/lang/object.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/halvo_random.h"
#include "zone/data/template_manager.h"
#include "zone/editor/scene_data.h"
#include "zone/tests/kit/recording_listener.h"

namespace HalvoCommon::Testing {

namespace detail {
// Holds the catalogue and listener so they exist before the scene.
struct SceneParts {
  CommonAI::Zone::TemplateManager templates;
  CommonAI::Zone::Instance::RecordingListener recorder;
};
}  // namespace detail

// Scene data with a HalvoSceneProp block, whatever factory is installed.
inline CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData> MakeBattleSceneData(
    int32_t id = 9001, CommonLang::Ref<HalvoSceneProp> prop = nullptr) {
  auto data = CommonLang::New<CommonAI::Zone::ZoneEditor::SceneData>();
  data->ID = id;
  data->Name = "test scene";
  data->Properties = prop != nullptr ? prop : CommonLang::New<HalvoSceneProp>();
  return data;
}

class TestBattleScene : private detail::SceneParts, public HalvoBaseScene {
 public:
  struct Placed {
    CommonLang::Ref<HalvoUnitView> view;
    uint8_t force;
    char kind;  // 'u'nit, 'p'et, 't'rigger
  };

  explicit TestBattleScene(const CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData>& data =
                               MakeBattleSceneData(),
                           int32_t seed = 1)
      : HalvoBaseScene(&templates, &recorder, data, 1, seed) {
    random = CommonLang::New<HalvoRandom>(seed);
  }

  CommonAI::Zone::TemplateManager& Templates() noexcept { return templates; }
  CommonAI::Zone::Instance::RecordingListener& Recorder() noexcept { return recorder; }

  void AddFormateUnit(const CommonLang::Ref<HalvoUnitView>& view, uint8_t force) override {
    placed.push_back({view, force, 'u'});
  }
  void AddFormatePet(const CommonLang::Ref<HalvoUnitView>& view, uint8_t force) override {
    placed.push_back({view, force, 'p'});
  }
  void AddFormateTrigger(const CommonLang::Ref<HalvoUnitView>& view, uint8_t force) override {
    placed.push_back({view, force, 't'});
  }
  CommonLang::Ref<Vector2> ToPosition(int32_t col, int32_t row) override {
    return CommonLang::New<Vector2>(static_cast<float>(col), static_cast<float>(row));
  }
  void AppendReliefFormations() override { ++reliefAppends; }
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
  bool OpenFeatureDisplay() override { return featureDisplay; }
  bool IsFormateReady(HalvoUnit&) override { return true; }
  void ChangeToWaitState() override {}
  void ChangeToPlayIPEState() override {}
  void ChangeToGuardState() override { state = StageState::Guard; }
  void ChangeToGameOver() override {}

  std::vector<Placed> placed;
  int32_t reliefAppends = 0;
  bool featureDisplay = true;
};

}  // namespace HalvoCommon::Testing
