#pragma once

// MapBattleSceneBaseInfo: a map battle's script access and its battle map,
// loaded through the scene's map-data source. A map that cannot be loaded
// fails the scene's set-up (every position, the border and the routes need
// it). It also finds the eighteen points around a target that the
// approach of dresser skills chooses from.
//
// Pooled (Get/Put, locked). Belongs to its scene's thread.

#include <array>
#include <cstdint>
#include <memory>

#include "base/lang/object.h"
#include "base/math/vector2.h"
#include "battle_rules/scenes/scene_base_info.h"

namespace HalvoMapBattle {
class BattleMapData;
}

namespace HalvoCommon {

class HalvoUnit;
class MapBattleScene;

class MapBattleSceneBaseInfo : public SceneBaseInfo {
 public:
  static constexpr int32_t ClipCount = 8;
  static constexpr float StepAngle = 0.09817477f;  // π/32
  static constexpr int32_t IntStepAngle = 981;
  static constexpr float LeftStartAngle = 2.945243f;    // 15π/16
  static constexpr float RightStartAngle = 0.1963495f;  // π/16
  static constexpr int32_t AroundCount = 18;
  using AroundPoints = std::array<CommonLang::Vector::Vector2, AroundCount>;

  explicit MapBattleSceneBaseInfo(HalvoBaseScene* scene);

  static std::shared_ptr<MapBattleSceneBaseInfo> Get(HalvoBaseScene* scene);
  // Resets and pools; null is ignored.
  static void Put(const std::shared_ptr<MapBattleSceneBaseInfo>& info);

  void Set(HalvoBaseScene* scene);
  // The base reset; the scene and the map go.
  void Reset() override;

  // The script, then the map. Throws InvalidOperationException naming the
  // file when the map cannot be loaded.
  void InitBaseInfo();
  CommonLang::CoRoutine InitBaseInfoAsync();
  void LoadMap();

  CommonLang::Ref<CommonLang::Vector::Vector2> ToPosition(int32_t col, int32_t row) const;
  float PosX(int32_t col, int32_t row) const;
  float PosY(int32_t col, int32_t row) const;

  // Nine points of the left fan (from 15π/16 upward), then nine of the
  // right fan (from π/16 downward), on the circle of radius `aroundDis`,
  // in ten-thousandths.
  void GetTargetAroundPos(const HalvoUnit& unit, AroundPoints& around, float aroundDis) const;

  MapBattleScene* BattleScene() const noexcept { return battleScene; }
  const CommonLang::Ref<HalvoMapBattle::BattleMapData>& MapData() const noexcept { return mapData; }
  void MapData(CommonLang::Ref<HalvoMapBattle::BattleMapData> map) { mapData = std::move(map); }

 private:
  std::string MapFileName() const;
  [[noreturn]] void FailMapLoad(const std::string& name) const;

  MapBattleScene* battleScene = nullptr;
  CommonLang::Ref<HalvoMapBattle::BattleMapData> mapData;
};

}  // namespace HalvoCommon
