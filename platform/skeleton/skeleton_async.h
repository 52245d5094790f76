#pragma once

// SkeletonAsync: how the skeletal runtime answers its asynchronous
// requests (object creation, data parsing): each posted answer runs once,
// on the main thread, in the frame-ticker phase of the first frame after
// the one it was posted in. Answers still waiting when the engine goes
// away are dropped unrun.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <vector>

namespace Platform::Engine {
class Runtime;
}

namespace Platform::Skeleton {

class SkeletonAsync {
 public:
  explicit SkeletonAsync(Engine::Runtime& runtime);
  ~SkeletonAsync();
  SkeletonAsync(const SkeletonAsync&) = delete;
  SkeletonAsync& operator=(const SkeletonAsync&) = delete;

  // Posts `answer` to the current engine's queue. REQUIRES: an engine runs.
  static void Post(std::function<void()> answer);
  // Answers waiting in the current engine; 0 without one.
  static int32_t Pending();

 private:
  void Tick();

  struct Waiting {
    int64_t frame;
    std::function<void()> answer;
  };
  Engine::Runtime& mRuntime;
  int64_t mTicker = 0;
  std::vector<Waiting> mWaiting;
};

}  // namespace Platform::Skeleton
