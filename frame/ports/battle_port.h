#pragma once

// BattlePort: the battle module's flag that the zone factory is installed
// (GameModuleBattle::SetFactorySuccess), set by the application root's
// base load. The battle flow installs its module's own flag with
// BattlePort::Install; until then (and after BattlePort::Reset) the
// default keeps the flag itself, false at first, so it reads back what was
// set.
//
// Threading: any thread.

#include <atomic>
#include <memory>

class IBattlePort {
 public:
  virtual ~IBattlePort() = default;
  virtual bool SetFactorySuccess() const = 0;
  virtual void SetSetFactorySuccess(bool value) = 0;
};

// The default: the flag kept here.
class KeptBattleFlag final : public IBattlePort {
 public:
  bool SetFactorySuccess() const override { return mFlag.load(); }
  void SetSetFactorySuccess(bool value) override { mFlag = value; }

 private:
  std::atomic<bool> mFlag{false};
};

class BattlePort {
 public:
  // The installed port, or the default.
  static std::shared_ptr<IBattlePort> Get();
  // Installs `port` (null installs a new default, the flag false).
  static void Install(std::shared_ptr<IBattlePort> port);
  static void Reset() { Install(nullptr); }
};
