#pragma once

// AppLifecycle: what the client asks of the application's own life cycle.
// For now only the quit request; the engine then ends the application
// (Runtime::Quit: handled at the end of the frame).
//
// EngineAppLifecycle counts the quit requests and hands each to the engine
// runtime when one exists. The process-wide one is CurrentAppLifecycle();
// with none installed it is an EngineAppLifecycle.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>

namespace Platform::Device {

class AppLifecycle {
 public:
  virtual ~AppLifecycle() = default;
  // Asks the application to quit.
  virtual void Quit() = 0;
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
