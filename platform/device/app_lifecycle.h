#pragma once

// AppLifecycle: what the client asks of the application's own life cycle:
// the quit request (the engine then ends the application: Runtime::Quit,
// handled at the end of the frame) and the quit notice, handlers run while
// the application ends (after OnApplicationQuit reached the components,
// before they are destroyed). Pause, focus and quit reach components
// through the engine's own callbacks (Runtime::Pause, Runtime::Focus,
// Runtime::Quit; see component.h).
//
// The notice subscription reaches the engine runtime by default; with no
// runtime it takes nothing and answers token 0. EngineAppLifecycle counts
// the quit requests and hands each to the engine runtime when one exists. The process-wide one is CurrentAppLifecycle();
// with none installed it is an EngineAppLifecycle.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>

namespace Platform::Device {

class AppLifecycle {
 public:
  virtual ~AppLifecycle() = default;
  // Asks the application to quit.
  virtual void Quit() = 0;
  // Adds a quit-notice handler; returns its token for RemoveQuitting (0:
  // not added, no engine runs).
  virtual int64_t AddQuitting(std::function<void()> handler);
  // Removes the handler of `token`; nothing for 0 or an unknown token.
  virtual void RemoveQuitting(int64_t token);
};

class EngineAppLifecycle final : public AppLifecycle {
 public:
  void Quit() override;
  int32_t QuitRequests() const noexcept { return mQuitRequests; }

 private:
  int32_t mQuitRequests = 0;
};

// The process-wide life cycle.
AppLifecycle& CurrentAppLifecycle();
// Installs `lifecycle` as the process-wide one (null: a new default);
// returns the one it replaces.
std::shared_ptr<AppLifecycle> InstallAppLifecycle(std::shared_ptr<AppLifecycle> lifecycle);

}  // namespace Platform::Device
