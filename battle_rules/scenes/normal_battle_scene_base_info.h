#pragma once

// NormalBattleSceneBaseInfo: the formation scene's script access and its
// field grid (a NormalSceneData from the grid pool). It ties the border's
// cell coordinates to the grid and finds the positions around a unit that
// the approach of dresser skills chooses from.
//
// Pooled (Get/Put, locked). Belongs to its scene's thread.

#include <array>
#include <cstdint>
#include <memory>

#include "base/lang/object.h"
#include "base/math/vector2.h"
#include "battle_rules/scenes/scene_base_info.h"

namespace HalvoCommon {

class HalvoUnit;
class NormalBattleScene;
class NormalSceneData;

class NormalBattleSceneBaseInfo : public SceneBaseInfo {
 public:
  static constexpr int32_t ClipCount = 8;
  static constexpr float StepAngle = 0.09817477f;  // π/32
  static constexpr int32_t IntStepAngle = 981;
  static constexpr float LeftStartAngle = 2.945243f;   // 15π/16
  static constexpr float RightStartAngle = 0.1963495f;  // π/16
  static constexpr int32_t AroundCount = 18;

  explicit NormalBattleSceneBaseInfo(HalvoBaseScene* scene);
  ~NormalBattleSceneBaseInfo() override;

  // A pooled info bound to `scene`, or a new one.
  static std::shared_ptr<NormalBattleSceneBaseInfo> Get(HalvoBaseScene* scene);
  // Resets and pools; null is ignored.
  static void Put(const std::shared_ptr<NormalBattleSceneBaseInfo>& info);

  void Set(HalvoBaseScene* scene);
  // The base reset; the owner goes and the grid returns to its pool.
  void Reset() override;

  // Border centre and cell handlers from the grid, then the script.
  void InitBaseInfo();
  CommonLang::CoRoutine InitBaseInfoAsync();

  float PosX(int32_t col) const;
  float PosY(int32_t row) const;
  float PosX(int32_t col, int32_t row) const;
  float PosY(int32_t col, int32_t row) const;

  // Eighteen fixed-point positions (coordinate × 10000) on the circle of
  // radius `aroundDis` around the unit: nine on the left, nine on the
  // right.
  void GetTargetAroundPos(const HalvoUnit& unit,
                          std::array<CommonLang::Vector::Vector2, AroundCount>& around,
                          float aroundDis) const;

  NormalBattleScene* BattleScene() const noexcept { return battleScene; }
  NormalSceneData* SceneData() const noexcept { return sceneData.get(); }
  // The script's function of that prefix and the scene's id, or none.
  std::shared_ptr<ILuaFunction> SceneFunction(const std::string& prefix) const;

 private:
  NormalBattleScene* battleScene = nullptr;
  CommonLang::Ref<NormalSceneData> sceneData;
};

}  // namespace HalvoCommon
