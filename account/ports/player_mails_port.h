#pragma once

// PlayerMailsPort: where the player data centre gets the mail model of the
// chat and mail client. The chat subsystem installs the real one with
// PlayerMailsPort::Install; until then (and after PlayerMailsPort::Reset)
// no model is made, so the player has no mails, as in a client without
// mail.
//
// Threading: main thread only; the port may be installed and read from any
// thread.

#include <memory>

#include "frame/ports/installed_port.h"

// The mail model DataMain holds for the logged-in player.
class IPlayerMails {
 public:
  virtual ~IPlayerMails() = default;
  // Empties the model before the mails are loaded again.
  virtual void Reset() = 0;
  // Loads the player's mails.
  virtual void InitMails() = 0;
  // Gives back what the model holds when the player data goes.
  virtual void Release() = 0;
};

class IPlayerMailsPort {
 public:
  virtual ~IPlayerMailsPort() = default;
  // A new mail model; null when there are no mails to hold.
  virtual std::shared_ptr<IPlayerMails> CreatePlayerMails() { return nullptr; }
};

class PlayerMailsPort : public FramePorts::InstalledPort<IPlayerMailsPort> {};
