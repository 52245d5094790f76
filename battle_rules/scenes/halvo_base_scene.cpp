#include "battle_rules/scenes/halvo_base_scene.h"

#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/scenes/battle_army.h"
#include "battle_rules/scenes/battle_station.h"
#include "battle_rules/scenes/halvo_lua_factory.h"
#include "zone/editor/scene_data.h"

namespace HalvoCommon {

using CommonLang::New;
using CommonLang::Ref;

CL_TYPE(HalvoBaseScene, "HalvoCommon.HalvoBaseScene", CommonAI::Zone::ZoneEditor::EditorScene) {}

HalvoBaseScene::HalvoBaseScene(CommonAI::Zone::TemplateManager* templates,
                               CommonAI::Zone::Instance::InstanceZoneListener* listener,
                               const Ref<CommonAI::Zone::ZoneEditor::SceneData>& data,
                               int32_t /*spaceDiv*/, int32_t randomSeed)
    : EditorScene(templates, listener, data, 1, randomSeed) {
  prop = std::dynamic_pointer_cast<HalvoSceneProp>(data->Properties);
  TakeArmiesAndStations();
}

HalvoBaseScene::~HalvoBaseScene() = default;

int32_t HalvoBaseScene::TemplateID() const {
  return Data() != nullptr ? Data()->ID : 0;
}

const std::shared_ptr<ILuaState>& HalvoBaseScene::LuaState() {
  if (luaState == nullptr) luaState = HalvoLuaFactory::Get();
  return luaState;
}

void HalvoBaseScene::OnInitScene(std::shared_ptr<ILuaState> state) {
  luaState = std::move(state);
}

bool HalvoBaseScene::RandomRange(int32_t percent) {
  return percent >= RandomN()->Next(0, 10000);
}

int32_t HalvoBaseScene::RandomNextInt(int32_t min, int32_t max) {
  if (max < min) return 0;
  return RandomN()->Next(min, max);
}

int32_t HalvoBaseScene::RandomNex(int32_t max) {
  if (max == 0) return 0;
  return max > 0 ? RandomN()->Next(0, max) : RandomN()->Next(max, 0);
}

void HalvoBaseScene::Disposing() {
  EditorScene::Disposing();
  state = StageState::None;
  isDealTimeout = false;
  battleSwitch.Reset();
  PutArmiesAndStations();
  PutSceneBuffs();
  ClearHandlers();
  luaState = nullptr;
  prop = nullptr;
}

void HalvoBaseScene::ClearHandlers() {
  OnHomeArmyKillUnit = nullptr;
  OnVisitArmyKillUnit = nullptr;
  OnHomeArmyDeadUnit = nullptr;
  OnVisitArmyDeadUnit = nullptr;
  OnPassHomeArmyFormation = nullptr;
  OnPassVisitArmyFormation = nullptr;
  OnHomeArmyAliveCountChange = nullptr;
  OnVisitArmyAliveCountChange = nullptr;
  OnEnterHomeArmyFormation = nullptr;
  OnEnterVisitArmyFormation = nullptr;
}

}  // namespace HalvoCommon
