/*
 * Links a formation scene to its script and to a pooled field grid. Get binds an info to a scene
 * and equips it with a grid; Put resets it, which gives the grid back. InitBaseInfo connects the
 * grid to the scene's border, so that border cells and PosX and PosY agree, and GetTargetAroundPos
 * computes positions around a unit.
 */
#include "battle_rules/scenes/normal_battle_scene_base_info.h"

#include <cmath>

#include "base/lang/numeric.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/scenes/idle_queue.h"
#include "battle_rules/scenes/normal_battle_scene.h"
#include "battle_rules/scenes/normal_scene_data.h"
#include "battle_rules/scenes/scene_border.h"
#include "battle_rules/scenes/ten_thousandths.h"

namespace HalvoCommon {

namespace {

// A coordinate in ten-thousandths, held in a float.
float Fixed(float v) { return static_cast<float>(ToTenThousandths(v)); }

}  // namespace

NormalBattleSceneBaseInfo::NormalBattleSceneBaseInfo(HalvoBaseScene* scene) : SceneBaseInfo(scene) {
  battleScene = dynamic_cast<NormalBattleScene*>(scene);
  sceneData = NormalSceneData::Get();
}

// Reset leaves sceneData null, so an info that was pooled does not return its grid twice.
NormalBattleSceneBaseInfo::~NormalBattleSceneBaseInfo() {
  if (sceneData != nullptr) NormalSceneData::Put(sceneData);
}

std::shared_ptr<NormalBattleSceneBaseInfo> NormalBattleSceneBaseInfo::Get(HalvoBaseScene* scene) {
  std::shared_ptr<NormalBattleSceneBaseInfo> info = IdlePool<NormalBattleSceneBaseInfo>().Take();
  if (info == nullptr) return std::make_shared<NormalBattleSceneBaseInfo>(scene);
  info->Set(scene);
  return info;
}

void NormalBattleSceneBaseInfo::Put(const std::shared_ptr<NormalBattleSceneBaseInfo>& info) {
  if (info == nullptr) return;
  info->Reset();
  IdlePool<NormalBattleSceneBaseInfo>().Give(info);
}

void NormalBattleSceneBaseInfo::Set(HalvoBaseScene* scene) {
  SceneBaseInfo::Set(scene);
  battleScene = dynamic_cast<NormalBattleScene*>(scene);
  if (sceneData != nullptr) NormalSceneData::Put(sceneData);
  sceneData = NormalSceneData::Get();
}

void NormalBattleSceneBaseInfo::Reset() {
  SceneBaseInfo::Reset();
  battleScene = nullptr;
  NormalSceneData::Put(sceneData);
  sceneData = nullptr;
}

void NormalBattleSceneBaseInfo::InitBaseInfo() {
  if (SceneBorder* border = baseScene->GetSceneBorder()) {
    border->sceneCenterPos->x = sceneData->centerX;
    border->sceneCenterPos->y = sceneData->centerY;
    // The handlers capture this and read sceneData on each call, so the border may use them only
    // while this info is alive and holds a grid.
    border->RegistHandler([this](int32_t col, int32_t row) { return PosX(col, row); },
                          [this](int32_t col, int32_t row) { return PosY(col, row); });
  }
  // The base step comes last, so the script starts with the border already set up.
  SceneBaseInfo::InitBaseInfo();
}

CommonLang::CoRoutine NormalBattleSceneBaseInfo::InitBaseInfoAsync() {
  if (SceneBorder* border = baseScene->GetSceneBorder()) {
    border->sceneCenterPos->x = sceneData->centerX;
    border->sceneCenterPos->y = sceneData->centerY;
    border->RegistHandler([this](int32_t col, int32_t row) { return PosX(col, row); },
                          [this](int32_t col, int32_t row) { return PosY(col, row); });
  }
  co_yield SceneBaseInfo::InitBaseInfoAsync();
}

float NormalBattleSceneBaseInfo::PosX(int32_t col) const { return sceneData->PosX(col); }
float NormalBattleSceneBaseInfo::PosY(int32_t row) const { return sceneData->PosY(row); }
// A column alone fixes x and a row alone fixes y, so the other argument is ignored; the border's
// handlers pass both.
float NormalBattleSceneBaseInfo::PosX(int32_t col, int32_t) const { return sceneData->PosX(col); }
float NormalBattleSceneBaseInfo::PosY(int32_t, int32_t row) const { return sceneData->PosY(row); }

void NormalBattleSceneBaseInfo::GetTargetAroundPos(
    const HalvoUnit& unit, std::array<CommonLang::Vector::Vector2, AroundCount>& around,
    float aroundDis) const {
  const auto at = [&](float angle) {
    const float x = unit.X() + static_cast<float>(std::cos(static_cast<double>(angle))) * aroundDis;
    const float y = unit.Y() + static_cast<float>(std::sin(static_cast<double>(angle))) * aroundDis;
    return CommonLang::Vector::Vector2(Fixed(x), Fixed(y));
  };
  // Slots 0 to 8 lie on the left and 9 to 17 on the right, with k and k + 9 mirrored across the
  // vertical line through the unit. In degrees, the left side runs from 168.75 to 213.75 and the
  // right from 11.25 down to -33.75, in steps of 5.625.
  for (int32_t k = 0; k <= ClipCount; ++k) {
    around[static_cast<size_t>(k)] = at(LeftStartAngle + static_cast<float>(k) * StepAngle);
    around[static_cast<size_t>(k + ClipCount + 1)] =
        at(RightStartAngle - static_cast<float>(k) * StepAngle);
  }
}

// With template id 7, the prefix CheckBattleFinish_ looks up CheckBattleFinish_7. Without a script
// file or scene the result is null, so callers must test it before calling.
std::shared_ptr<ILuaFunction> NormalBattleSceneBaseInfo::SceneFunction(const std::string& prefix) const {
  if (luaFile == nullptr || baseScene == nullptr) return nullptr;
  return luaFile->GetFunction(prefix + std::to_string(baseScene->TemplateID()));
}

}  // namespace HalvoCommon
