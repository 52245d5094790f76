#pragma once

// BaseMapUnit: anything that stands and moves on a logic map (home
// workers, followers, monsters, NPCs, patrols, player teams). A unit is a
// bag of unit components; it starts with a location, an avatar, a status
// machine (starting idle) and an owner, and is stepped by its owner with
// the map's time and frame.
//
// Two-phase build: Create<T> constructs the unit, then runs Init (which
// adds the standard components) and AfterInit (a kind's own start); it is
// the only way to make a unit.
//
// Threading: main thread only, inside the owner's map step.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "map/map_component.h"
#include "map/map_typed_lookup.h"
#include "map/unit_comp.h"
#include "map_data/map_basic_data.h"

class BaseMap;
class UnitAvatarComp;
class UnitLocationComp;
class UnitOwnerComp;
class UnitStatusComp;

enum class MapUnitTypeEnum : int32_t {
  None = 0,
  Worker = 1,
  PlayerTeam = 2,
  Npc = 3,
  Monster = 4,
  Player = 5,
  Patrol = 6,
};

class BaseMapUnit : public IFrameUpdate, public std::enable_shared_from_this<BaseMapUnit> {
 protected:
  // Only Create can make one; kinds take it as their first argument.
  struct ConstructKey {
    explicit ConstructKey() = default;
  };

 public:
  using ForceEnum = MapBasicData::ForceEnum;

  BaseMapUnit(ConstructKey, int64_t id, BaseMap& baseMap);
  ~BaseMapUnit() override;
  BaseMapUnit(const BaseMapUnit&) = delete;
  BaseMapUnit& operator=(const BaseMapUnit&) = delete;

  // Makes a unit of kind T on `baseMap`; `args` follow (id, map) in T's
  // constructor.
  template <class T, class... Args>
  static std::shared_ptr<T> Create(int64_t id, BaseMap& baseMap, Args&&... args) {
    static_assert(std::is_base_of_v<BaseMapUnit, T>);
    auto unit = std::make_shared<T>(ConstructKey{}, id, baseMap, std::forward<Args>(args)...);
    BaseMapUnit& base = *unit;
    base.Init();
    base.AfterInit();
    return unit;
  }

  int64_t ID() const noexcept { return mID; }
  BaseMap& GetBaseMap() const noexcept { return *baseMap; }
  MapUnitTypeEnum UnitType() const noexcept { return unitType; }
  bool CanToBattle() const noexcept { return canToBattle; }
  UnitOwnerComp* Owner() const noexcept { return ownerComp; }
  UnitLocationComp* Location() const noexcept { return locationComp; }
  UnitStatusComp* Status() const noexcept { return statusComp; }
  UnitAvatarComp* Avatar() const noexcept { return avatarComp; }
  ForceEnum Force() const noexcept { return force; }
  // Stores a new facing and tells the location's sync-force listener; the
  // current facing changes nothing.
  void SetForce(ForceEnum value);
  bool IsSyncPoint = false;

  virtual bool CanBattle(BaseMapUnit* /*mapUnit*/) { return false; }
  // Steps every component, in the order added, whose NeedUpdate is true at
  // that moment.
  void Update(int64_t currentTimeMS, int32_t frame) override;

  // The unit's component of class T (or derived), else a new T; the new
  // one is kept only when valid, and returned either way.
  template <class T>
  std::shared_ptr<T> AddComponent() {
    static_assert(std::is_base_of_v<UnitComp, T>);
    for (const auto& comp : allComps)
      if (auto typed = std::dynamic_pointer_cast<T>(comp)) return typed;
    auto made = std::make_shared<T>(*this);
    made->Init();
    if (made->IsValid()) allComps.push_back(made);
    return made;
  }
  template <class T>
  T* GetComponent() const {
    return MapFirstOfType<T>(allComps);
  }
  // The first component of that kind, if it is a T.
  template <class T>
  T* GetComponent(UnitCompTypeEnum compType) const {
    return dynamic_cast<T*>(FindByType(compType));
  }
  template <class T>
  void RemoveComponent() {
    for (auto it = allComps.begin(); it != allComps.end(); ++it)
      if (dynamic_cast<T*>(it->get()) != nullptr) return Erase(it);
  }
  void RemoveComponent(UnitCompTypeEnum compType);
  bool HasComponent(UnitCompTypeEnum compType) const { return FindByType(compType) != nullptr; }
  const std::vector<std::shared_ptr<UnitComp>>& AllComps() const noexcept { return allComps; }

 protected:
  // Adds the location, avatar, status (idle) and owner components.
  virtual void Init();
  virtual void AfterInit() {}

  int64_t mID;
  BaseMap* baseMap;
  bool canToBattle = false;
  MapUnitTypeEnum unitType = MapUnitTypeEnum::None;
  UnitLocationComp* locationComp = nullptr;
  UnitStatusComp* statusComp = nullptr;
  UnitAvatarComp* avatarComp = nullptr;
  UnitOwnerComp* ownerComp = nullptr;
  ForceEnum force = ForceEnum::ForceNone;
  std::vector<std::shared_ptr<UnitComp>> allComps;

 private:
  UnitComp* FindByType(UnitCompTypeEnum compType) const;
  void Erase(std::vector<std::shared_ptr<UnitComp>>::iterator it);
};
