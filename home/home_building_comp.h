#pragma once

// HomeBuildingComp: the base of every component of a home building. The
// entity builds a component in two steps (construct, then Init), so Init
// may be overridden; a kind's constructor may turn the per-tick update off.
// A component keeps a plain pointer to its entity, which owns it.

#include <cstdint>

class HomeBuildingDE;

class HomeBuildingComp {
 public:
  explicit HomeBuildingComp(HomeBuildingDE& building) noexcept : homeBuildingDE(&building) {}
  virtual ~HomeBuildingComp() = default;
  HomeBuildingComp(const HomeBuildingComp&) = delete;
  HomeBuildingComp& operator=(const HomeBuildingComp&) = delete;

  virtual void Init() = 0;
  virtual void OnEnable() {}
  virtual void Update(int64_t& /*currentTimeMS*/, int32_t /*frame*/) {}
  virtual void Disable() = 0;

  bool NeedUpdate() const noexcept { return needUpdate; }
  HomeBuildingDE* GetHomeBuildingDE() const noexcept { return homeBuildingDE; }

 protected:
  bool needUpdate = true;
  HomeBuildingDE* homeBuildingDE;
};
