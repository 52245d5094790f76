#pragma once

// The player data centre's way to the mail model: the port makes one
// PlayerMails per player data (DataMain keeps it over reconnects and drives
// it through IPlayerMails: Reset, InitMails, Release).
//
// Threading: main thread only.

#include <memory>

#include "account/ports/player_mails_port.h"

class PlayerMails;

class PlayerMailsPortImpl final : public IPlayerMailsPort {
 public:
  std::shared_ptr<IPlayerMails> CreatePlayerMails() override;
};

// The port the composition root installs with PlayerMailsPort::Install.
std::shared_ptr<IPlayerMailsPort> MakePlayerMailsPort();

// The model DataMain holds; null before the first game-data request or
// when another model was installed.
std::shared_ptr<PlayerMails> CurrentPlayerMails();
