#pragma once

// BattleSwitch: the battle's automatic-play, feature and continue switches.

namespace HalvoCommon {

struct BattleSwitch {
  bool IsOurAuto = true;
  bool IsEnemyAuto = true;
  bool CanContinue = false;
  bool CanOurFeature = true;
  bool CanEnemyFeature = true;

  void Reset() { *this = BattleSwitch(); }
};

}  // namespace HalvoCommon
