#pragma once

// UnitAIMoveComp: a scripted route over a few cells, walked back and forth
// or in a loop, one leg at a time with a random wait before each. The
// waits come from one clock-seeded generator shared by all AI movers; its
// seed source can be replaced (tests pin it).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "map/unit_comp.h"
#include "map/unit_status_move.h"
#include "platform/engine/placement.h"

namespace CommonLang {
class Random;
}

class UnitAIMoveComp : public UnitComp, public std::enable_shared_from_this<UnitAIMoveComp> {
 public:
  enum class Step : uint8_t { Stop = 0, Wait = 1, Move = 2 };

  struct AIMoveSet {
    int32_t moveSpeed = 0;                    // ms per route cell
    std::array<int32_t, 2> waitTimeMS{0, 0};  // [lowest, highest)
    bool isContinue = false;                  // loop, else back and forth
    // lowest + a draw in [0, highest - lowest).
    int64_t RandomWaitMS(CommonLang::Random& random) const;
  };

  using NextPointHasUnit = std::function<bool(BaseMapUnit& unit, int32_t cell)>;
  using SeedSource = std::function<int32_t()>;

  explicit UnitAIMoveComp(BaseMapUnit& mapUnit) noexcept : UnitComp(mapUnit) {}

  void Init() override {}
  void Update(int64_t currentTimeMS, int32_t frame) override;

  // Takes the route as (column, row) offsets from the unit's cell. Refuses
  // (false, nothing changes) an empty route, and a one-point route walked
  // back and forth, which has no leg to walk.
  bool SetAIRoutes(std::span<const Platform::Engine::Vector2Int> points, const AIMoveSet& set,
                   NextPointHasUnit nextPointHasUnit);
  // Waits a random time before the next leg.
  void StartWait();
  void StartMove();
  // Idles a moving unit and stops the route.
  void Stop();
  void MoveCompleted(BaseMapUnit& unit);

  Step AIStep() const noexcept { return aiStep; }
  int64_t WaitFinalMS() const noexcept { return waitFinalMS; }
  int32_t CurrentRouteIndex() const noexcept { return currentRouteIndex; }
  int32_t RouteStep() const noexcept { return routeStep; }
  const std::vector<int32_t>& AIRoutePoint() const noexcept { return aiRoutePoint; }
  // The two cells of the current leg.
  const std::vector<int32_t>& CurrentRoute() const noexcept { return route; }

  // Replaces the seed source (the clock by default); the shared generator
  // is made again from it on next use.
  static void SetSeedSource(SeedSource source);

 private:
  static CommonLang::Random& SharedRandom();
  bool OnNextPoint(int32_t current);
  int32_t PointAt(int32_t position) const noexcept;

  std::vector<int32_t> aiRoutePoint;
  int64_t waitFinalMS = 0;
  Step aiStep = Step::Stop;
  int32_t currentRouteIndex = 0;
  int32_t nextRouteIndex = 0;
  int32_t routeStep = 1;
  AIMoveSet aiMoveSet;
  std::vector<int32_t> route;
  NextPointHasUnit nextPointHasUnit;
};
