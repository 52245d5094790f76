#pragma once

// UnitCountDownComp: keyed timers that call back on their unit once due.
// Removals and expiries are collected and applied around the pass, so the
// timers are never changed while they are walked; a count-down appended
// under a new key during the pass joins from the next step. The timer
// values are pooled across all units (main thread only, no lock).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/containers/hash_map.h"
#include "map/unit_comp.h"

class UnitCountDownComp : public UnitComp {
 public:
  struct CDValue {
    int64_t MS = 0;
    std::function<void(BaseMapUnit&)> action;
  };

  explicit UnitCountDownComp(BaseMapUnit& mapUnit) noexcept : UnitComp(mapUnit) {
    compType = UnitCompTypeEnum::CountDownComp;
  }

  void Init() override {}
  void Update(int64_t currentTimeMS, int32_t frame) override;

  // Sets the count-down of `key` to fire at `MS`; the one appended is the
  // one that stays, whatever removal or expiry was pending for the key.
  void AppendCD(int64_t key, int64_t MS, std::function<void(BaseMapUnit&)> action);
  // Asks for the key's removal at the start of the next step; nothing for
  // an absent key.
  void RemoveCD(int64_t key);
  bool HasCD(int64_t key) const;
  int32_t Count() const noexcept { return allCD.Count() + static_cast<int32_t>(appendedInCheck.size()); }

  // The shared pool: Get takes a spare or makes one; Put clears it and
  // returns it.
  static std::shared_ptr<CDValue> Get();
  static void Put(std::shared_ptr<CDValue> value);
  static size_t PoolCount() noexcept { return pool.size(); }

 private:
  struct PendingCD {
    int64_t key;
    std::shared_ptr<CDValue> value;
  };

  static inline std::vector<std::shared_ptr<CDValue>> pool;

  CommonLang::HashMap<int64_t, std::shared_ptr<CDValue>> allCD;
  std::vector<int64_t> expireList;
  std::vector<int64_t> removeList;
  // New keys appended while the due timers are being called.
  std::vector<PendingCD> appendedInCheck;
  bool inCheck = false;
};
