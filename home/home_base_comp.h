#pragma once

// HomeBaseComp: the base of the home's second component family, kept
// beside the map components. A component made without a home is invalid.
// Two-phase build: construct, then Build() runs OnInit when valid.

#include <cstdint>

class PlayerHome;

class HomeBaseComp {
 public:
  explicit HomeBaseComp(PlayerHome* playerHome) noexcept : isValid(playerHome != nullptr), playerHome(playerHome) {}
  virtual ~HomeBaseComp() = default;
  HomeBaseComp(const HomeBaseComp&) = delete;
  HomeBaseComp& operator=(const HomeBaseComp&) = delete;

  bool IsValid() const noexcept { return isValid; }
  bool NeedUpdate() const noexcept { return needUpdate; }
  PlayerHome* GetPlayerHome() const noexcept { return playerHome; }

  virtual void OnInit() = 0;
  virtual void OnEnable() {}
  virtual void OnUpdate(int64_t /*currentTimeMS*/, int32_t /*frame*/) {}
  virtual void OnDispose() = 0;

 protected:
  // Runs OnInit when the component has a home.
  void Build() {
    if (isValid) OnInit();
  }

  bool isValid = true;
  bool needUpdate = false;
  PlayerHome* playerHome;
};
