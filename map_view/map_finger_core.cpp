/*
 * Turns the platform's touches into begin, press and end calls on a one-finger and a two-finger
 * handler. PollFrame branches on the number of touches, and two flags remember which gesture has
 * begun, so that a press is passed on only after its begin. The same few sample objects are
 * overwritten and handed out again on later steps, so a handler that needs an earlier point must
 * copy it. Samples come from a static pool per sample type.
 */
#include "map_view/map_finger_core.h"

#include <cmath>
#include <utility>

#include "platform/engine/screen.h"

using Platform::Engine::Input;
using Platform::Engine::TouchPhase;

// ---- samples ----

namespace {

// A spare from `pool`, or a new sample.
template <class T>
std::shared_ptr<T> MapFingerPoolTake(std::deque<std::shared_ptr<T>>& pool) {
  if (pool.empty()) return std::make_shared<T>();
  std::shared_ptr<T> data = std::move(pool.front());
  pool.pop_front();
  return data;
}

}  // namespace

std::shared_ptr<MapOneFingerData> MapOneFingerData::Get() {
  return MapFingerPoolTake(pool);
}

void MapOneFingerData::Put(std::shared_ptr<MapOneFingerData> data) {
  if (data == nullptr) return;
  data->FingerID = -1;
  data->Point.Clear();
  pool.push_back(std::move(data));
}

void MapOneFingerData::Copy(const MapOneFingerData& other) noexcept {
  FingerID = other.FingerID;
  Point.Set(other.Point);
}

bool MapOneFingerData::IsDiff(const MapOneFingerData& other) const noexcept {
  return FingerID != other.FingerID || !Point.Equals(other.Point);
}

std::shared_ptr<MapTwoFingerData> MapTwoFingerData::Get() {
  return MapFingerPoolTake(pool);
}

// The distance is left as it was, so a recycled sample carries an old value until SetDistance
// runs.
void MapTwoFingerData::Put(std::shared_ptr<MapTwoFingerData> data) {
  if (data == nullptr) return;
  data->Point1.Clear();
  data->Point2.Clear();
  pool.push_back(std::move(data));
}

void MapTwoFingerData::Copy(const MapTwoFingerData& other) noexcept {
  Point1.Set(other.Point1);
  Point2.Set(other.Point2);
}

bool MapTwoFingerData::IsDiff(const MapTwoFingerData& other) const noexcept {
  return !Point1.Equals(other.Point1) || !Point2.Equals(other.Point2);
}

void MapTwoFingerData::SetDistance() {
  distance = CVector2::Distance(Point1.x, Point1.y, Point2.x, Point2.y);
}

// ---- poller ----

MapFingerCore::MapFingerCore(IMapOneFingerHandler* oneFingerHandler,
                             IMapTwoFingerHandler* twoFingerHandler)
    : oneFingerBeginData(MapOneFingerData::Get()),
      oneFingerPressData(MapOneFingerData::Get()),
      oneFingerEndData(MapOneFingerData::Get()),
      twoFingerBeginData(MapTwoFingerData::Get()),
      twoFingerPressData(MapTwoFingerData::Get()),
      oneFingerHandler(oneFingerHandler),
      twoFingerHandler(twoFingerHandler) {
  // Polling writes only the points, so one-finger samples keep this id whichever finger is down.
  oneFingerBeginData->FingerID = PcFingerID;
  oneFingerPressData->FingerID = PcFingerID;
  oneFingerEndData->FingerID = PcFingerID;
}

void MapFingerCore::ClearOneFingerData() {
  isOneFingerBegin = false;
  oneFingerBeginData->Point.Clear();
  oneFingerPressData->Point.Clear();
  oneFingerEndData->Point.Clear();
}

void MapFingerCore::ClearTwoFingerData() {
  isTwoFingerBegin = false;
  twoFingerBeginData->Point1.Clear();
  twoFingerBeginData->Point2.Clear();
  twoFingerPressData->Point1.Clear();
  twoFingerPressData->Point2.Clear();
}

void MapFingerCore::PollFrame() {
  // Without a one-finger handler two-finger touches are not polled either.
  if (BlockFinger || oneFingerHandler == nullptr) return;
  const int32_t count = Input::TouchCount();
  if (count >= 2) {
    // When one of two fingers lifts later, the other gets no presses: the flag stays false until a
    // new touch begins.
    if (isOneFingerBegin) ClearOneFingerData();
    if (count > 2) {
      // Going back from three touches to two does not resume the pinch; it takes another Began to
      // start one.
      if (isTwoFingerBegin) ClearTwoFingerData();
      return;
    }
    if (twoFingerHandler == nullptr || !twoFingerHandler->TwoFingerTouchRange()) return;
    const Platform::Engine::Touch first = Input::GetTouch(0);
    const Platform::Engine::Touch second = Input::GetTouch(1);
    const auto either = [&](TouchPhase phase) { return first.phase == phase || second.phase == phase; };
    const auto write = [&](MapTwoFingerData& data) {
      data.Point1.Set(first.position.x, first.position.y);
      data.Point2.Set(second.position.x, second.position.y);
      data.SetDistance();
    };
    // Began wins over Moved: if one finger moves in the step in which the other lands, the handler
    // gets a begin and no press.
    if (either(TouchPhase::Began)) {
      isTwoFingerBegin = true;
      write(*twoFingerBeginData);
      twoFingerHandler->TwoFingerBegin(*twoFingerBeginData);
    } else if (either(TouchPhase::Moved) && isTwoFingerBegin) {
      write(*twoFingerPressData);
      twoFingerHandler->TwoFingerPress(*twoFingerPressData);
    }
    // Tested apart from the chain above, so a step in which one finger moves and the other lifts
    // gives a press and then the end.
    if (either(TouchPhase::Ended) || either(TouchPhase::Canceled)) {
      if (isTwoFingerBegin) twoFingerHandler->TwoFingerEnd();
      ClearTwoFingerData();
      ClearOneFingerData();
    }
    return;
  }
  if (count != 1 || !oneFingerHandler->OneFingerTouchRange()) return;
  const Platform::Engine::Touch touch = Input::GetTouch(0);
  switch (touch.phase) {
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      // A touch whose begin was not passed on, for instance because it landed outside the
      // handler's range, gives no presses even if it moves into range.
      if (!isOneFingerBegin) return;
      oneFingerPressData->Point.Set(touch.position.x, touch.position.y);
      oneFingerHandler->OneFingerPress(*oneFingerPressData);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      oneFingerEndData->Point.Set(touch.position.x, touch.position.y);
      oneFingerHandler->OneFingerUp(*oneFingerEndData);
      // Clearing has to follow the up call, since it also wipes the end sample the handler is
      // given.
      ClearOneFingerData();
      ClearTwoFingerData();
      break;
    case TouchPhase::Began:
      isOneFingerBegin = true;
      oneFingerBeginData->Point.Set(touch.position.x, touch.position.y);
      oneFingerHandler->OneFingerBegin(*oneFingerBeginData);
      break;
  }
}
