#pragma once

// PersonalStagePort: the personal stage data that DataMain holds once the
// stage map has entered from the server's data (the stage subsystem). The
// stage code installs the real one with PersonalStagePort::Install; until
// then (and after PersonalStagePort::Reset) there is no stage data, so a
// team change touches only the teams.
//
// Threading: main thread only; the port may be installed and read from any
// thread.

#include "frame/ports/installed_port.h"

namespace gamepb {
class VentureArmyGroup;
}

class IPersonalStagePort {
 public:
  virtual ~IPersonalStagePort() = default;
  // Whether DataMain holds stage data now.
  virtual bool HasStageData() { return false; }
  // PlayerPersonalStageData::ChangeArmyGroup: the venture user's army group
  // of `group`'s id takes `group`'s units.
  virtual void ChangeArmyGroup(const gamepb::VentureArmyGroup& /*group*/) {}
};

class PersonalStagePort : public FramePorts::InstalledPort<IPersonalStagePort> {};
