#pragma once

// AccountPort: the account values that the frame reads (the logged-in
// account, the server the player entered and that server's name). The
// account subsystem installs the real source with AccountPort::Install;
// until then (and after AccountPort::Reset) the default answers as a client
// that has not logged in: account 0, server 0, player 0, and "Null" for every server
// name (the server list lacks it); entering the game server again fails at once for
// want of a connection (answer 1).
//
// Threading: any thread; ReLoginGameServer and its answer main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace gamepb {
class EnterQXGameRep;
}

class IAccountPort {
 public:
  // The answer of ReLoginGameServer: 0 with the reply (already applied),
  // 1 without one when the connection failed, 2 without one when the
  // server answered an error code (which the account code handles).
  using ReLoginCallback =
      std::function<void(int32_t result, std::shared_ptr<const gamepb::EnterQXGameRep> reply)>;

  virtual ~IAccountPort() = default;
  // GameAccount::AccountID.
  virtual int64_t AccountID() = 0;
  // GameAccount::ServerID.
  virtual int32_t ServerID() = 0;
  // ServerData::GetServerName: the server's name, "Null" when the server
  // list lacks it.
  virtual std::string GetServerName(int32_t serverId) = 0;
  // DataMain::userID: the player's id, 0 while no player has entered.
  virtual int64_t UserID() { return 0; }
  // GameAccount::ReLoginGameServer: connects to the stored game server and
  // enters it again with the stored token; `callback` gets the answer on
  // the main thread.
  virtual void ReLoginGameServer(ReLoginCallback callback) {
    if (callback) callback(1, nullptr);
  }
};

class AccountPort {
 public:
  // The installed source, or the default.
  static std::shared_ptr<IAccountPort> Get();
  // Installs `port` (null installs the default).
  static void Install(std::shared_ptr<IAccountPort> port);
  static void Reset() { Install(nullptr); }
};
