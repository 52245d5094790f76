#pragma once

// BattlePort: the battle module's flag that the zone factory is installed
// (GameModuleBattle::SetFactorySuccess), set by the application root's
// base load. The battle flow installs its module's own flag with
// BattlePort::Install; until then (and after BattlePort::Reset) the
// default keeps the flag itself, false at first, so it reads back what was
// set. The test battles (TestNormalBattle::StartBattle) start nothing by
// default; the default only counts the requests.
//
// Threading: any thread.

#include <atomic>
#include <cstdint>
#include <memory>

class IBattlePort {
 public:
  virtual ~IBattlePort() = default;
  virtual bool SetFactorySuccess() const = 0;
  virtual void SetSetFactorySuccess(bool value) = 0;
  // TestNormalBattle::StartBattle: starts local test battle `index`
  // (`useRandom` is not used); nothing by default.
  virtual void StartTestBattle(int32_t /*index*/, bool /*useRandom*/) {}
};

// The default: the flag kept here.
class KeptBattleFlag final : public IBattlePort {
 public:
  bool SetFactorySuccess() const override { return mFlag.load(); }
  void SetSetFactorySuccess(bool value) override { mFlag = value; }
  void StartTestBattle(int32_t index, bool /*useRandom*/) override {
    mLastTestBattle = index;
    ++mTestBattles;
  }
  // The test battles asked for, and the index of the last one (0: none).
  int32_t TestBattlesAsked() const noexcept { return mTestBattles.load(); }
  int32_t LastTestBattle() const noexcept { return mLastTestBattle.load(); }

 private:
  std::atomic<bool> mFlag{false};
  std::atomic<int32_t> mTestBattles{0};
  std::atomic<int32_t> mLastTestBattle{0};
};

class BattlePort {
 public:
  // The installed port, or the default.
  static std::shared_ptr<IBattlePort> Get();
  // Installs `port` (null installs a new default, the flag false).
  static void Install(std::shared_ptr<IBattlePort> port);
  static void Reset() { Install(nullptr); }
};
