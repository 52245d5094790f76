/*
 * Records who a unit belongs to, either a stage's config or a player, as a small hierarchy behind
 * OwnerValue. The two factories build shared records, and the component keeps one through a base
 * pointer. Code that needs the ids reads OwnerType first and then casts to the matching class.
 */
#pragma once

// UnitOwnerComp: who owns a unit, the system (a stage's config) or a
// player. Owner values are shared records; a unit holds one.

#include <cstdint>
#include <memory>

#include "map/unit_comp.h"

enum class UnitOwnerTypeEnum : int32_t { System = 0, Player = 1 };

// Named ahead because the factories return these types before their definitions appear.
class SystemOwner;
class PlayerOwner;

class OwnerValue {
 public:
  virtual ~OwnerValue() = default;
  virtual UnitOwnerTypeEnum OwnerType() const = 0;

  static std::shared_ptr<SystemOwner> CreateSystemOwner(int32_t configId, int32_t configType);
  static std::shared_ptr<PlayerOwner> CreatePlayerOwner(int64_t playerId, int64_t unionId, int32_t serverId);
};

class SystemOwner : public OwnerValue {
 public:
  SystemOwner(int32_t configId, int32_t configType) noexcept : configId(configId), configType(configType) {}
  UnitOwnerTypeEnum OwnerType() const override { return UnitOwnerTypeEnum::System; }

  // Plain mutable fields: a write here is seen by every unit that holds the same record.
  int32_t configId;
  int32_t configType;
};

class PlayerOwner : public OwnerValue {
 public:
  PlayerOwner(int64_t playerId, int64_t unionId, int32_t serverId) noexcept
      : playerId(playerId), unionId(unionId), serverId(serverId) {}
  UnitOwnerTypeEnum OwnerType() const override { return UnitOwnerTypeEnum::Player; }

  int64_t playerId;
  int64_t unionId;
  int32_t serverId;
};

class UnitOwnerComp : public UnitComp {
 public:
  // Ownership changes only through SetOwnerValue, so the component asks for no updates.
  explicit UnitOwnerComp(BaseMapUnit& mapUnit) noexcept : UnitComp(mapUnit) { needUpdate = false; }

  void Init() override {}

  const std::shared_ptr<OwnerValue>& GetOwnerValue() const noexcept { return ownerValue; }
  // Replaces the pointer, not the record, so other holders of the old owner keep it; null clears
  // the owner.
  void SetOwnerValue(std::shared_ptr<OwnerValue> value) noexcept { ownerValue = std::move(value); }

 private:
  std::shared_ptr<OwnerValue> ownerValue;
};

inline std::shared_ptr<SystemOwner> OwnerValue::CreateSystemOwner(int32_t configId, int32_t configType) {
  return std::make_shared<SystemOwner>(configId, configType);
}

inline std::shared_ptr<PlayerOwner> OwnerValue::CreatePlayerOwner(int64_t playerId, int64_t unionId,
                                                                   int32_t serverId) {
  return std::make_shared<PlayerOwner>(playerId, unionId, serverId);
}
