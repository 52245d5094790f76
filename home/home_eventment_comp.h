#pragma once

// HomeEventmentComp: the home's reward events (a reward waiting on the
// home that a worker fetches) and the travelling merchant's visits. Each
// filed event has a worker sent to it; the home's completeHomeEventment
// handler hears of an event whose worker order still lives when the event
// is removed or completed. Merchants are not filed here: their units live
// in the worker component.
//
// Not stepped by the map tick.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string_view>

#include "account/ports/home_reward_eventment.h"
#include "base/containers/hash_map.h"
#include "map/map_component.h"

namespace gamepb {
class HomeEvent;
}
class PlayerHome;
class TravelMerchantEventment;

class HomeEventmentComp : public MapComponent {
 public:
  static constexpr std::string_view kTypeName = "HomeEventmentComp";
  using EventRef = std::shared_ptr<HomeRewardEventment>;

  explicit HomeEventmentComp(BaseMap& map);

  MapCompType GetMapCompType() const override { return MapCompType::HomeEventmentComp; }
  void Init() override {}
  // Removes every filed event as RemoveRewardEventment does, then forgets
  // them all.
  void Reset() override;

  PlayerHome* GetPlayerHome() const noexcept { return playerHome; }
  // In filing order (the map's slot order).
  const CommonLang::HashMap<int64_t, EventRef>& AllRewardEvents() const noexcept { return allRewardEvents; }
  EventRef GetRewardEventment(int64_t eventId) const;

  // ---- reward events ----
  // A new id is filed and gets a worker; a known id only takes the new
  // start time.
  void AppendRewardEventment(const EventRef& eventment);
  void AppendEventmentUnit(const EventRef& eventment);
  // Nothing for an id not filed.
  void RemoveRewardEventment(int64_t eventId);
  // Marks the event completed; it stays filed. Nothing for an id not filed.
  void CompleteRewardEventment(int64_t eventId);
  // A status push: expired (server time at or past its expiry) removes the
  // event; an unexpired one is filed when new, else left alone.
  void ChangeEventment(const gamepb::HomeEvent& homeEvent);
  void RemoveEventmentUnit(int64_t unitId);

  // ---- the merchant ----
  // Sends the merchant when the script layer says it comes and the home
  // has an encounter building; returns the visit sent, or null.
  std::shared_ptr<TravelMerchantEventment> AppendTravelMerchantEvt();
  void RemoveTravelMerchantEvt(int64_t workerUnitUid) { RemoveEventmentUnit(workerUnitUid); }

  // Production events have no effect on the home.
  void AppendBuildingProductionEvt() {}
  void RemoveBuildingProductionEvt(int64_t /*buildingUid*/) {}

 private:
  PlayerHome* playerHome = nullptr;
  CommonLang::HashMap<int64_t, EventRef> allRewardEvents;
};
