#include "net/re_login_stand_in.h"

#include <utility>

#include "frame/ports/account_port.h"
#include "game_utils/loom.h"
#include "net/server_main.h"
#include "protocol/gamepb/user_enter_game.pb.h"

void ReLoginStandIn::ReLoginGameServer(Callback callback) const {
  ServerMain* server = ServerMain::Instance();
  if (server == nullptr) {
    if (callback) callback(1, nullptr);
    return;
  }
  // Counted after the instance check, so a call that ends there is not an attempt.
  ++mState->attempts;
  const std::shared_ptr<State> state = mState;
  server->NewGameClient(state->account.ip, state->account.port,
                        [state, callback = std::move(callback)](bool success, int32_t /*code*/) {
                          // On the socket's thread: the rest belongs to the main thread.
                          Loom::QueueOnMainThread([state, callback, success] {
                            if (!success) {
                              if (callback) callback(1, nullptr);
                              return;
                            }
                            gamepb::EnterQXGameReq req;
                            req.set_platformtype(state->account.platformType);
                            req.set_accountid(state->account.accountID);
                            req.set_playerid(state->account.playerID);
                            req.set_token(state->account.token);
                            ServerMain::Send<gamepb::EnterQXGameRep>(
                                req, [callback](const gamepb::EnterQXGameRep& rep) {
                                  // The handler gets only a reference, so the reply is copied into
                                  // a shared message that the callback may keep.
                                  auto reply = std::make_shared<gamepb::EnterQXGameRep>(rep);
                                  if (rep.err() != 0) {
                                    // Runs before the callback and also without one, so a refused
                                    // entry on the reconnect route still reaches the error hook.
                                    ServerMain::DoEnterGameError(rep.err());
                                    if (callback) callback(2, std::move(reply));
                                  } else if (callback) {
                                    callback(0, std::move(reply));
                                  }
                                  return true;
                                });
                          });
                        });
}

NetHelper::HandlerToReConnect ReLoginStandIn::ReconnectHandler() const {
  const ReLoginStandIn self = *this;
  return [self] {
    self.ReLoginGameServer(nullptr);
    return true;
  };
}

namespace {

class ReLoginStandInAccount final : public IAccountPort {
 public:
  explicit ReLoginStandInAccount(ReLoginStandIn standIn) : mStandIn(std::move(standIn)) {}
  int64_t AccountID() override { return mStandIn.GetAccount().accountID; }
  int32_t ServerID() override { return 0; }
  std::string GetServerName(int32_t) override { return "Null"; }
  int64_t UserID() override { return mStandIn.GetAccount().playerID; }
  void ReLoginGameServer(ReLoginCallback callback) override {
    mStandIn.ReLoginGameServer(std::move(callback));
  }

 private:
  ReLoginStandIn mStandIn;
};

}  // namespace

std::shared_ptr<IAccountPort> ReLoginStandIn::MakeAccountPort() const {
  return std::make_shared<ReLoginStandInAccount>(*this);
}
