#pragma once

// RewardData: one reward entry (item id, count, instance id) and the list
// helpers scripts use to hand rewards around. CopyRewardRandomOrder draws
// from one generator shared by the class, seeded from the clock when first
// used; SetRandomSeed makes its order repeatable.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>

#include "base/lang/list.h"
#include "base/lang/object.h"

class RewardData {
 public:
  int32_t ID = 0;
  int32_t Num = 0;
  int64_t Uid = 0;

  using RewardList = CommonLang::Ref<CommonLang::List<CommonLang::Ref<RewardData>>>;

  // Returns a new empty list.
  static RewardList CreateRewardDataList();
  // Returns a new list with the entries of `list` (the same objects); an
  // empty one for a null list.
  static RewardList CopyRewards(const RewardList& list);
  // Returns a new list with the entries of `list` in random order, each
  // exactly once; an empty one for a null list.
  static RewardList CopyRewardRandomOrder(const RewardList& list);
  // Reseeds the class's generator.
  static void SetRandomSeed(int32_t seed);
};
