#pragma once

// MapFingerCore: the touch poller of the scene maps' touch handler
// (MapTouchFinger). Once a step it reads the platform's touches and calls
// its handler through IMapOneFingerHandler and IMapTwoFingerHandler,
// handing over pooled sample records that it keeps for its whole life.
//
// Unlike FingerCore, a finger that is down is pressed every step (moved
// or stationary alike), a release is reported even when no begin was
// seen (the handler ignores it), more than two touches drop a running
// pinch without an end call, and a pinch whose finger lifts ends in the
// same step. A second finger drops a one-finger gesture without an up
// call.
//
// Screen points are pixels from the screen's lower left. Handlers are not
// owned.
//
// Threading: main thread only; the sample pools are plain queues.

#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>

#include "game_utils/c_vector.h"

// One-finger sample; pooled.
class MapOneFingerData {
 public:
  int32_t FingerID = -1;
  CVector2 Point;

  // A spare from the pool, or a new one.
  static std::shared_ptr<MapOneFingerData> Get();
  // Resets `data` (id -1, point cleared) and returns it to the pool;
  // nothing for null.
  static void Put(std::shared_ptr<MapOneFingerData> data);
  static size_t PoolCount() noexcept { return pool.size(); }

  void Copy(const MapOneFingerData& other) noexcept;
  // The ids differ or the point differs at all.
  bool IsDiff(const MapOneFingerData& other) const noexcept;

 private:
  static inline std::deque<std::shared_ptr<MapOneFingerData>> pool;
};

// Two-finger sample; pooled.
class MapTwoFingerData {
 public:
  CVector2 Point1;
  CVector2 Point2;
  // Pixels between the points, as last stored by SetDistance.
  float distance = 0;

  static std::shared_ptr<MapTwoFingerData> Get();
  // Clears the points and returns `data` to the pool; nothing for null.
  static void Put(std::shared_ptr<MapTwoFingerData> data);
  static size_t PoolCount() noexcept { return pool.size(); }

  void Copy(const MapTwoFingerData& other) noexcept;
  bool IsDiff(const MapTwoFingerData& other) const noexcept;
  void SetDistance();

 private:
  static inline std::deque<std::shared_ptr<MapTwoFingerData>> pool;
};

class IMapOneFingerHandler {
 public:
  virtual ~IMapOneFingerHandler() = default;
  virtual bool OneFingerTouchRange() = 0;
  virtual void OneFingerBegin(MapOneFingerData& data) = 0;
  virtual void OneFingerPress(MapOneFingerData& data) = 0;
  virtual void OneFingerUp(MapOneFingerData& data) = 0;
};

class IMapTwoFingerHandler {
 public:
  virtual ~IMapTwoFingerHandler() = default;
  virtual bool TwoFingerTouchRange() = 0;
  virtual void TwoFingerBegin(MapTwoFingerData& data) = 0;
  virtual void TwoFingerPress(MapTwoFingerData& data) = 0;
  virtual void TwoFingerEnd() = 0;
  virtual bool PcScrollRange() = 0;
  virtual bool PcScroll(float scroll) = 0;
};

class MapFingerCore {
 public:
  static constexpr int32_t PcFingerID = 1;
  // The platform's name of the pointer wheel axis.
  static constexpr std::string_view StrPcScroll = "Mouse ScrollWheel";

  // Takes its samples from the pools.
  MapFingerCore(IMapOneFingerHandler* oneFingerHandler, IMapTwoFingerHandler* twoFingerHandler);
  MapFingerCore(const MapFingerCore&) = delete;
  MapFingerCore& operator=(const MapFingerCore&) = delete;

  // One polling step over Input's touches of this frame.
  void PollFrame();
  void ClearOneFingerData();
  // Points to 0; the distance stays.
  void ClearTwoFingerData();

  bool BlockFinger = false;
  bool IsOneFingerBegin() const noexcept { return isOneFingerBegin; }
  bool IsTwoFingerBegin() const noexcept { return isTwoFingerBegin; }

 private:
  std::shared_ptr<MapOneFingerData> oneFingerBeginData;
  std::shared_ptr<MapOneFingerData> oneFingerPressData;
  std::shared_ptr<MapOneFingerData> oneFingerEndData;
  std::shared_ptr<MapTwoFingerData> twoFingerBeginData;
  std::shared_ptr<MapTwoFingerData> twoFingerPressData;
  IMapOneFingerHandler* oneFingerHandler = nullptr;
  IMapTwoFingerHandler* twoFingerHandler = nullptr;
  bool isOneFingerBegin = false;
  bool isTwoFingerBegin = false;
};
