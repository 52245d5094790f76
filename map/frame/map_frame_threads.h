#pragma once

// MapFrameThreads: the map frame's background loops, the home route loop
// (MapFindRouteThread) and the render loop. Making one starts both; its
// end stops and joins both, so no loop outlives the frame.
//
// Threading: made and destroyed on the main thread.

#include <memory>

class MapFindRouteThread;

class MapFrameThreads {
 public:
  MapFrameThreads();
  ~MapFrameThreads();
  MapFrameThreads(const MapFrameThreads&) = delete;
  MapFrameThreads& operator=(const MapFrameThreads&) = delete;

  MapFindRouteThread& FindRoute() const noexcept { return *mFindRoute; }
  // Stops and joins both loops; nothing for a loop already stopped.
  void Stop();

 private:
  std::unique_ptr<MapFindRouteThread> mFindRoute;
};
