#pragma once

// WorkerOrderConst: the names of the worker order kinds. An order kind is
// told by a small tag (WorkerOrderType), not by the C++ type: the kinds
// that carry a tag set it in their constructors, and the tag's name is the
// kind's class name.
//
// Threading: any thread (no state).

#include <cstdint>
#include <string_view>

enum class WorkerOrderType : int32_t {
  None = 0,  // no kind set
  ProductionOrder = 1,
  RewardEvtOrder = 2,
  TravelMerchantOrder = 3,
  ViewOrder = 4,
  InBuildingOrder = 5,
  FishermanOrder = 6,
  StatueShowOrder = 7,
};

class WorkerOrderConst {
 public:
  // The kind the script-side key names: "production", "rewardEvt",
  // "travelMerchant", "view" (case-sensitive); None for anything else.
  static WorkerOrderType GetOrderType(std::string_view strType) noexcept;
  // The kind's class name; "" for None.
  static std::string_view OrderTypeName(WorkerOrderType type) noexcept;
};
