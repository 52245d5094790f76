#include "account/reward_data.h"

#include <chrono>
#include <memory>
#include <optional>

#include "base/math/random.h"
#include "game_utils/list_int_pool.h"

namespace {

CommonLang::Random& RewardDataRandom(std::optional<int32_t> seed = std::nullopt) {
  static std::unique_ptr<CommonLang::Random> random;
  if (seed) {
    random = std::make_unique<CommonLang::Random>(*seed);
  } else if (random == nullptr) {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    random = std::make_unique<CommonLang::Random>(static_cast<int32_t>(ticks & 0x7FFFFFFF));
  }
  return *random;
}

}  // namespace

RewardData::RewardList RewardData::CreateRewardDataList() {
  return std::make_shared<CommonLang::List<CommonLang::Ref<RewardData>>>();
}

RewardData::RewardList RewardData::CopyRewards(const RewardList& list) {
  RewardList copy = CreateRewardDataList();
  if (list != nullptr) copy->AddRange(*list);
  return copy;
}

RewardData::RewardList RewardData::CopyRewardRandomOrder(const RewardList& list) {
  RewardList result = CreateRewardDataList();
  if (list == nullptr) return result;
  ListIntPool& pool = ListIntPool::Instance();
  ListInt order = pool.Get();
  for (int32_t i = 0; i < list->Count(); ++i) order->Add(i);
  CommonLang::Random& random = RewardDataRandom();
  while (order->Count() > 0) {
    const int32_t k = random.Next(order->Count());
    result->Add((*list)[(*order)[k]]);
    order->RemoveAt(k);
  }
  pool.Put(std::move(order));
  return result;
}

void RewardData::SetRandomSeed(int32_t seed) { RewardDataRandom(seed); }
