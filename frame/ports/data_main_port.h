#pragma once

// DataMainPort: what the reload after a reconnect calls of the player data
// centre (DataMain) and of the constant table's loading tips. The account
// subsystem installs the real data centre with DataMainPort::Install;
// until then (and after DataMainPort::Reset) the default holds no player
// data: a reload has nothing to load and is done at once (no data part is
// reported), the script layer's reply hook is not set, there are no tips
// (the empty text) and the tip interval is 0 ms (the constant table is
// missing).
//
// Threading: main thread only; the port may be installed and read from any
// thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "frame/ports/installed_port.h"

namespace gamepb {
class EnterQXGameRep;
}

class IDataMainPort {
 public:
  using Reply = std::shared_ptr<const gamepb::EnterQXGameRep>;
  // Told the number of script data parts loaded so far.
  using LoadStepCallback = std::function<void(int32_t index)>;

  virtual ~IDataMainPort() = default;
  // DataMain::ReLoadData: one step of reloading the player data from
  // `rep`; returns true once it is reloaded. Along the way it calls
  // `loadStep` with the number of data parts loaded.
  virtual bool ReLoadData(const Reply& /*rep*/, const LoadStepCallback& /*loadStep*/) {
    return true;
  }
  // Hands `rep` to the script layer's hook DataMain::SetEnterGameRepToLua
  // when it is set.
  virtual void SetEnterGameRepToLua(const Reply& /*rep*/) {}
  // DataMain's reloadStep, write.
  virtual void SetReloadStep(int32_t /*reloadStep*/) {}
  // DataMain::GetLoadingTips: a random tip of the constant table as
  // language text; empty when the list is missing or empty.
  virtual std::string GetLoadingTips() { return std::string(); }
  // ConstantConfig::LoginRndWordWaitTime: milliseconds between two tips.
  virtual int32_t LoginRndWordWaitTime() const { return 0; }
};

class DataMainPort : public FramePorts::InstalledPort<IDataMainPort> {};
