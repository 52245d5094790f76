#pragma once

// IOtherHomeSceneMap: the home of another player being visited
// (SceneOtherHomeMap), made by the home subsystem.
//
// OuterMap leaves at once (clears the entered flag, runs the leave hook);
// StartOuterOtherHomeMap leaves through the map's leave routine on the
// map driver and then calls `done` when given.
//
// Threading: main thread only.

#include <functional>
#include <memory>

namespace gamepb {
class HomeOtherPlayerHomeData;
}

class IOtherHomeSceneMap {
 public:
  using Action = std::function<void()>;

  virtual ~IOtherHomeSceneMap() = default;

  virtual void SetHomeInfo(std::shared_ptr<const gamepb::HomeOtherPlayerHomeData> homeData) = 0;
  virtual void OuterMap() = 0;
  virtual void StartOuterOtherHomeMap(Action done) = 0;
};
