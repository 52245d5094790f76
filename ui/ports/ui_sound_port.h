#pragma once

// UISoundPort: the named UI sounds the floats play (AudioManager::Play
// with a sound name, never a path). The audio manager installs the real
// one; until then, as when no audio manager exists, nothing plays.
//
// Threading: main thread only; the port may be installed and read from any
// thread.

#include <string>

#include "frame/ports/installed_port.h"

class IUISoundPort {
 public:
  virtual ~IUISoundPort() = default;
  virtual void Play(const std::string& /*soundName*/) {}
};

class UISoundPort : public FramePorts::InstalledPort<IUISoundPort> {};
