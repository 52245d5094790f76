#pragma once

// ChatLoginPort: whether the chat client is logged in, which the reload
// after a reconnect waits for before it loads the player's mails. The chat
// subsystem installs the real one with ChatLoginPort::Install; until then
// (and after ChatLoginPort::Reset) it reports logged in: a client without
// chat has nothing to wait for.
//
// Threading: main thread only; the port may be installed and read from any
// thread.

#include "frame/ports/installed_port.h"

class IChatLoginPort {
 public:
  virtual ~IChatLoginPort() = default;
  // GameIMChat::IsLogin.
  virtual bool IsLogin() { return true; }
};

class ChatLoginPort : public FramePorts::InstalledPort<IChatLoginPort> {};
