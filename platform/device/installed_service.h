#pragma once

// InstalledService<T>: the one service of a kind the process uses now (the
// preference store, the permission service, the application's life cycle).
// The host installs the real one at start-up and tests install fakes; until
// then, and after null is installed, a default made by the factory serves.
// Game code reaches the service only through its abstract interface.
//
// Threading: main thread only, as the engine services it stands for.

#include <memory>
#include <utility>

namespace Platform::Device {

template <class T>
class InstalledService {
 public:
  using Factory = std::shared_ptr<T> (*)();

  explicit constexpr InstalledService(Factory makeDefault) noexcept : mMakeDefault(makeDefault) {}

  // Returns the installed service, making the default on first use.
  T& Get() {
    if (!mCurrent) mCurrent = mMakeDefault();
    return *mCurrent;
  }
  // Installs `next` (null: a new default) and returns the one it replaces
  // (null when none was made yet).
  std::shared_ptr<T> Swap(std::shared_ptr<T> next) {
    std::shared_ptr<T> previous = std::move(mCurrent);
    mCurrent = next ? std::move(next) : mMakeDefault();
    return previous;
  }

 private:
  Factory mMakeDefault;
  std::shared_ptr<T> mCurrent;
};

}  // namespace Platform::Device
