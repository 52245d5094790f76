#pragma once

// AMapBaseLogic: the timed logic behind a scene map. It holds the scene's
// grid model, a seed-and-step random, its logic components and the event
// queues to and from the scene map (EventDispatch). The map tick drives
// it through its scene map with three calls on successive frames, all
// with the same time: PerUpdate (the M2B events reach InvokeRecvEvent),
// Update (the components run and queue B2M events) and LateUpdate (the B2M
// events reach the scene map's receiver).
//
// Two-phase build: construct, then InitMap with the grid model, then
// SetEventDispatch with the scene map's receiver.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "map/logic_event_dispatch.h"
#include "map/map_typed_lookup.h"

class AMapBaseLogic;
class MapBasicData;
class MapB2MBaseEvent;
class MapM2BBaseEvent;

// One concern of a logic map. The logic owns its components; a component
// keeps a plain back pointer to its logic, which outlives it.
class ABaseLogicComponent {
 public:
  explicit ABaseLogicComponent(AMapBaseLogic& baseLogic) noexcept : mBaseLogic(&baseLogic) {}
  virtual ~ABaseLogicComponent() = default;
  ABaseLogicComponent(const ABaseLogicComponent&) = delete;
  ABaseLogicComponent& operator=(const ABaseLogicComponent&) = delete;

  AMapBaseLogic* GetBaseLogic() const noexcept { return mBaseLogic; }
  void SetBaseLogic(AMapBaseLogic* baseLogic) noexcept { mBaseLogic = baseLogic; }
  bool UseUpdate() const noexcept { return useUpdate; }
  void SetUseUpdate(bool value) noexcept { useUpdate = value; }

  virtual void Init() {}
  virtual void Update(int64_t /*time*/) {}
  virtual void Reset() {}

 protected:
  AMapBaseLogic* mBaseLogic;
  bool useUpdate = false;
};

class AMapBaseLogic {
 public:
  // Gives the seed of the generator that draws the logic's first random
  // seed; the clock by default, so runs differ.
  using SeedSource = std::function<int32_t()>;

  // An empty `seedSource` stands for the clock.
  explicit AMapBaseLogic(SeedSource seedSource = {});
  virtual ~AMapBaseLogic();
  AMapBaseLogic(const AMapBaseLogic&) = delete;
  AMapBaseLogic& operator=(const AMapBaseLogic&) = delete;

  // Stores the grid model and seeds the random.
  virtual void InitMap(std::shared_ptr<MapBasicData> basicData);
  // Handles one M2B event.
  virtual void InvokeRecvEvent(const std::shared_ptr<MapM2BBaseEvent>& recvEvent) = 0;
  // The pre-step: the waiting M2B events reach InvokeRecvEvent.
  virtual void PerUpdate(int64_t time);
  virtual void Update(int64_t time) = 0;
  // The late step: the waiting B2M events reach the scene map's receiver.
  virtual void LateUpdate(int64_t time);

  const std::shared_ptr<MapBasicData>& GetBasicData() const noexcept { return BasicData; }
  void SetBasicData(std::shared_ptr<MapBasicData> basicData) noexcept {
    BasicData = std::move(basicData);
  }
  // The grid model's staggered flag, width and height; false or 0 without one.
  bool UseStaggered() const noexcept;
  int32_t MaxCol() const noexcept;
  int32_t MaxRow() const noexcept;

  // min + (seed mod (max - min)), the seed then falling by its step
  // (reseeded once it falls too low); min when min >= max, nothing
  // changed.
  int32_t RandomRange(int32_t min, int32_t max);
  // True when `value` >= a draw in [0, 100) of the game's shared random;
  // the logic's own seed is not touched.
  bool RandomPercent(int32_t value) const;
  int32_t GetRandomSeed() const noexcept { return RandomSeed; }
  int32_t GetRandomStep() const noexcept { return RandomStep; }

  // The logic's component of class T (or derived), else a new T for this
  // logic, kept (and stepped by UpdateAllComps when it uses updates).
  template <class T>
  T* AddComponent() {
    static_assert(std::is_base_of_v<ABaseLogicComponent, T>);
    if (T* existing = GetComponent<T>()) return existing;
    auto made = std::make_unique<T>(*this);
    T* comp = made.get();
    Keep(std::move(made));
    return comp;
  }
  template <class T>
  T* GetComponent() const {
    return MapFirstOfType<T>(allComps);
  }
  // Reset of every component, first added first.
  void ResetAllComps();
  // The step of every component that uses updates, in the order added.
  void UpdateAllComps(int64_t time);

  // Makes the event queues around `dispatchHandler` (the scene map's B2M
  // receiver) and InvokeRecvEvent, running at once; replaces any earlier
  // ones.
  void SetEventDispatch(EventDispatch::HandlerDispachSendMapEvent dispatchHandler);
  EventDispatch* GetEventDispatch() const noexcept { return eventDispatch.get(); }
  // Queues a B2M event; dropped without queues.
  void SendMapEvent(std::shared_ptr<MapB2MBaseEvent> sendEvent);
  // Queues an M2B event; dropped without queues.
  void RecvMapEvent(std::shared_ptr<MapM2BBaseEvent> recvEvent);

 protected:
  std::shared_ptr<MapBasicData> BasicData;
  int32_t RandomSeed = 0;
  int32_t RandomStep = 0;
  std::vector<std::unique_ptr<ABaseLogicComponent>> allComps;
  std::vector<ABaseLogicComponent*> allUpdateComps;
  // Shared so that a pass keeps its queues alive should a receiver
  // replace them.
  std::shared_ptr<EventDispatch> eventDispatch;

 private:
  void Keep(std::unique_ptr<ABaseLogicComponent> made);

  SeedSource seedSource;
};
