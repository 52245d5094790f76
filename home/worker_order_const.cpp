/*
 * Maps script keys to order kinds through a small table, and kinds to class names through a
 * switch. The two are not inverses: "production" gives ProductionOrder, whose name
 * "ProductionOrder" is not itself a key.
 */
#include "home/worker_order_const.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<std::string_view, WorkerOrderType>, 4> kWorkerOrderConstKeys{{
    {"production", WorkerOrderType::ProductionOrder},
    {"rewardEvt", WorkerOrderType::RewardEvtOrder},
    {"travelMerchant", WorkerOrderType::TravelMerchantOrder},
    {"view", WorkerOrderType::ViewOrder},
}};

}  // namespace

WorkerOrderType WorkerOrderConst::GetOrderType(std::string_view strType) noexcept {
  for (const auto& [key, type] : kWorkerOrderConstKeys)
    if (key == strType) return type;
  // InBuildingOrder, FishermanOrder and StatueShowOrder have no key, so no string yields them.
  return WorkerOrderType::None;
}

std::string_view WorkerOrderConst::OrderTypeName(WorkerOrderType type) noexcept {
  // Without a default label, compilers can warn when a new kind lacks a name; the views point at
  // literals and stay valid.
  switch (type) {
    case WorkerOrderType::ProductionOrder: return "ProductionOrder";
    case WorkerOrderType::RewardEvtOrder: return "RewardEvtOrder";
    case WorkerOrderType::TravelMerchantOrder: return "TravelMerchantOrder";
    case WorkerOrderType::ViewOrder: return "ViewOrder";
    case WorkerOrderType::InBuildingOrder: return "InBuildingOrder";
    case WorkerOrderType::FishermanOrder: return "FishermanOrder";
    case WorkerOrderType::StatueShowOrder: return "StatueShowOrder";
    case WorkerOrderType::None: break;
  }
  return {};
}
