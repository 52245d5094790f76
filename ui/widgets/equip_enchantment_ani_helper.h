#pragma once

// Equip_EnchantmentAniHelper: the enchantment roulette. A highlight frame
// hops over numbered slots every `intervalTime`, skipping locked ones, and
// stops on the selected slot at its first arrival once `totalTime` has
// passed. When every slot in use is locked, the spin ends at once on the
// selected slot with a log, instead of searching for a free slot forever.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class Transform;
}

class Equip_EnchantmentAniHelper : public Platform::Engine::Behaviour {
 public:
  using Action = std::function<void()>;
  using StepAction = std::function<void(int32_t)>;

  Platform::Engine::Handle<Platform::Engine::Transform> selectTrans;
  std::vector<Platform::Engine::Handle<Platform::Engine::Transform>> itemList;
  float intervalTime = 0.2f;
  float totalTime = 3;
  int32_t ShowCount = 0;
  std::vector<int32_t> lockIndex;
  std::map<int32_t, int32_t> numKey;
  int32_t selectedNum = 0;
  float startTime = 0;
  float endTime = 0;
  int32_t moveIndex = 0;
  Action finishCallback;
  StepAction stepCallback;
  Platform::Engine::TweenHandle tweener;

  // Slot names are decimal numbers; one that is not is logged and skipped.
  void InitItems();
  void SetShowMax(int32_t maxNum, bool showSelected);
  void OnSelectedIndex(int32_t selectNum);
  void StartAni(std::vector<int32_t> lockIDs, int32_t selectNum, Action callback, StepAction callback_step);
  void StopAni();
  void ResetAni();
  void OnFinishSet();
  void DoAni();

 private:
  void MoveTo(int32_t slotIndex, bool show);
  int32_t SlotOf(int32_t number) const;
  bool IsLocked(int32_t slotIndex) const;
  void Wrap();
  void EndSpin();
};
