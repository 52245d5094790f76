#pragma once

// TravelMerchantOrder: the merchant stands on work position 0 of his stall
// building until the visit's finish hook names his unit; then the order
// finishes and the event component takes his unit away.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>

#include "home/base_worker_order.h"

class HomeBuildingDE;
class TravelMerchantEventment;

class TravelMerchantOrder : public BaseWorkerOrder {
 public:
  // Use Create: the finish hook holds the order weakly.
  TravelMerchantOrder(PlayerHome* playerHome,
                      const std::shared_ptr<TravelMerchantEventment>& eventment);
  // Makes the order and installs its finish hook on the visit.
  static std::shared_ptr<TravelMerchantOrder> Create(
      PlayerHome* playerHome, const std::shared_ptr<TravelMerchantEventment>& eventment);

  const std::shared_ptr<TravelMerchantEventment>& Eventment() const noexcept {
    return travelMerchantEventment;
  }
  std::shared_ptr<HomeBuildingDE> BindBuildingDE() const noexcept { return bindBuildingDE.lock(); }

  // Base start, idle, then on the stall's work position 0.
  void StartOrder(const GroupRef& groups) override;
  void OnCancelWaitBuildingDrag(int64_t buildingId) override;
  void OnMoveFinished(int64_t unitId) override;
  // The visit ended: the order finishes, the merchant stands idle and his
  // unit is removed.
  void OnLifeFinished(const WorkerRef& mapUnit);

 private:
  void PlaceAtStall();

  std::shared_ptr<TravelMerchantEventment> travelMerchantEventment;
  std::weak_ptr<HomeBuildingDE> bindBuildingDE;
};
