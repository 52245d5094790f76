/*
 * Runs the roulette as a chain of timed steps. InitItems maps slot names to list positions,
 * SetShowMax sets how many slots take part, and StartAni stores the request and takes the first
 * step, so the first two have to run before it. DoAni then places the frame, advances moveIndex
 * and starts a tween whose callback is DoAni again, until a step reaches EndSpin. Callers and
 * lockIndex use slot numbers while moveIndex and itemList use zero-based positions; SlotOf turns
 * the one into the other.
 */
#include "ui/widgets/equip_enchantment_ani_helper.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "game_utils/fun.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/animation/ui_animation_tools.h"

void Equip_EnchantmentAniHelper::InitItems() {
  numKey.clear();
  for (size_t i = 0; i < itemList.size(); ++i) {
    if (!itemList[i]) continue;
    const std::string& name = itemList[i]->GetName();
    int32_t number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    // The error code alone would accept "12a" as 12, so the end pointer must also reach the end of
    // the name. An empty name fails too.
    if (error != std::errc() || end != name.data() + name.size()) {
      Fun::LogErr("Equip_EnchantmentAniHelper: slot name is no number: ", name);
      continue;
    }
    // When two slots carry the same number, the later one in the list wins.
    numKey[number] = static_cast<int32_t>(i);
  }
}

void Equip_EnchantmentAniHelper::MoveTo(int32_t slotIndex, bool show) {
  if (!selectTrans || slotIndex < 0 || slotIndex >= static_cast<int32_t>(itemList.size())) return;
  Platform::Engine::Transform* slot = itemList[static_cast<size_t>(slotIndex)].Get();
  if (slot == nullptr) return;
  selectTrans->SetParent(slot);
  // The offset is zeroed after the reparenting, so it counts from the new slot. A transform that
  // is no RectTransform is only reparented.
  if (auto* rect = dynamic_cast<Platform::Engine::RectTransform*>(selectTrans.Get()))
    rect->SetAnchoredPosition3D({0, 0, 0});
  if (show) selectTrans->GetSceneObject().SetActive(true);
}

int32_t Equip_EnchantmentAniHelper::SlotOf(int32_t number) const {
  const auto found = numKey.find(number);
  return found != numKey.end() ? found->second : -1;
}

bool Equip_EnchantmentAniHelper::IsLocked(int32_t slotIndex) const {
  // A locked number without a slot gives -1 from SlotOf; the test on slotIndex keeps that from
  // counting as a match for position -1.
  return std::any_of(lockIndex.begin(), lockIndex.end(),
                     [&](int32_t number) { return SlotOf(number) == slotIndex && slotIndex >= 0; });
}

void Equip_EnchantmentAniHelper::SetShowMax(int32_t maxNum, bool showSelected) {
  ShowCount = maxNum;
  for (size_t i = 0; i < itemList.size(); ++i)
    if (itemList[i]) itemList[i]->GetSceneObject().SetActive(static_cast<int32_t>(i) < maxNum);
  if (showSelected) MoveTo(0, true);
}

void Equip_EnchantmentAniHelper::OnSelectedIndex(int32_t selectNum) {
  MoveTo(SlotOf(selectNum), true);
}

void Equip_EnchantmentAniHelper::StartAni(std::vector<int32_t> lockIDs, int32_t selectNum, Action callback,
                                          StepAction callback_step) {
  MoveTo(0, true);
  selectedNum = selectNum;
  lockIndex = std::move(lockIDs);
  moveIndex = 0;
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  startTime = runtime != nullptr ? runtime->Time() : 0.0f;
  endTime = startTime + totalTime;
  finishCallback = std::move(callback);
  stepCallback = std::move(callback_step);
  // This first step can already end the spin, for instance when ShowCount is 1, so the callbacks,
  // lock list and times must be stored before it.
  DoAni();
}

void Equip_EnchantmentAniHelper::StopAni() {
  if (tweener != nullptr && tweener->IsPlaying()) UIAnimationTools::StopAni(tweener);
  finishCallback = nullptr;
  stepCallback = nullptr;
}

void Equip_EnchantmentAniHelper::ResetAni() {
  if (tweener != nullptr && tweener->IsPlaying()) UIAnimationTools::StopAni(tweener);
  finishCallback = nullptr;
  if (selectTrans && !itemList.empty() && itemList[0]) selectTrans->SetParent(itemList[0].Get());
}

void Equip_EnchantmentAniHelper::OnFinishSet() {
  if (selectTrans) selectTrans->GetSceneObject().SetActive(false);
}

void Equip_EnchantmentAniHelper::Wrap() {
  ++moveIndex;
  // With 8 items and ShowCount 5, position 4 steps to 5 and returns to 0.
  if (moveIndex >= static_cast<int32_t>(itemList.size()) || moveIndex >= ShowCount) moveIndex = 0;
}

void Equip_EnchantmentAniHelper::EndSpin() {
  // The callback is moved out and the field cleared before the call, so a callback that starts a
  // new spin keeps the finishCallback it has just stored.
  Action done = std::move(finishCallback);
  finishCallback = nullptr;
  if (done) done();
}

void Equip_EnchantmentAniHelper::DoAni() {
  if (ShowCount == 1) {
    MoveTo(SlotOf(selectedNum), false);
    EndSpin();
    return;
  }
  // Bounded, so a fully locked wheel cannot hang the frame.
  const int32_t slots = std::max<int32_t>(1, std::min<int32_t>(ShowCount, static_cast<int32_t>(itemList.size())));
  int32_t wraps = 0;
  // With 6 items and ShowCount 4, four wraps lead back to the starting position, so a slot still
  // locked after the loop means that all four are.
  while (IsLocked(moveIndex) && wraps < slots) {
    Wrap();
    ++wraps;
  }
  if (IsLocked(moveIndex)) {
    Fun::LogErr("Equip_EnchantmentAniHelper: every slot is locked, the spin ends on ", selectedNum);
    MoveTo(SlotOf(selectedNum), false);
    EndSpin();
    return;
  }
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  const float now = runtime != nullptr ? runtime->Time() : 0.0f;
  // Time alone does not stop the spin: with an end time of 13, passing the selected slot at 12.8
  // goes on, and the next arrival ends it. The selected number must therefore belong to an
  // unlocked slot in use.
  if (now >= endTime && moveIndex == SlotOf(selectedNum)) {
    MoveTo(moveIndex, false);
    EndSpin();
    return;
  }
  MoveTo(moveIndex, false);
  Wrap();
  const auto self = Platform::Engine::HandleOf(this);
  // The target is the scale the transform already has, so nothing visibly changes and the tween
  // serves as the timer for the next hop. The handle keeps the callback from touching a destroyed
  // helper.
  tweener = UIAnimationTools::OnDOScale(&GetTransform(), GetTransform().GetLocalScale(), intervalTime,
                                        [self] {
                                          if (self) self->DoAni();
                                        },
                                        0);
  if (stepCallback) {
    int32_t number = 0;
    for (const auto& [key, index] : numKey)
      if (index == moveIndex) number = key;
    stepCallback(number);
  }
}
