/*
 * Creates the mail model behind its interface and hands it back by downcasting the pointer
 * DataMain shares, giving null on a type mismatch.
 */
#include "chat/mail/player_mails_port_impl.h"

#include "account/data_main.h"
#include "chat/mail/player_mails.h"

std::shared_ptr<IPlayerMails> PlayerMailsPortImpl::CreatePlayerMails() { return std::make_shared<PlayerMails>(); }

std::shared_ptr<IPlayerMailsPort> MakePlayerMailsPort() { return std::make_shared<PlayerMailsPortImpl>(); }

std::shared_ptr<PlayerMails> CurrentPlayerMails() {
  return std::dynamic_pointer_cast<PlayerMails>(DataMain::playerMails);
}
