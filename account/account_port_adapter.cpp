/*
 * Serves the frame's port interfaces from the static login state, the server directory and
 * DataMain. Neither class caches an id or a flag: values are read or written when a port method
 * runs, so a new login shows at once. The two factory functions return the adapters as interface
 * pointers, which keeps the classes private to this code.
 */
#include "account/account_port_adapter.h"

#include <functional>
#include <utility>

#include "account/data_main.h"
#include "account/game_account.h"
#include "account/game_battle_report.h"
#include "account/server_data.h"
#include "frame/ports/account_port.h"
#include "frame/ports/net_neighbour_port.h"

namespace {

class GameAccountPort final : public IAccountPort {
 public:
  int64_t AccountID() override { return GameAccount::AccountID; }
  int32_t ServerID() override { return GameAccount::ServerID; }
  std::string GetServerName(int32_t serverId) override {
    return DataCenter::ServerData::Instance().GetServerName(serverId);
  }
  int64_t UserID() override { return DataMain::userID; }
  void ReLoginGameServer(ReLoginCallback callback) override {
    GameAccount::ReLoginGameServer(
        [callback = std::move(callback)](int32_t result, const GameAccount::EnterGameRep& rep) {
          // The lambda handed to GameAccount is never empty, so a test for an unset callback there
          // would not catch one given by the port's user; it has to be made here.
          if (callback) callback(result, rep);
        });
  }
};

class AccountNetNeighbourPort final : public INetNeighbourPort {
 public:
  explicit AccountNetNeighbourPort(std::function<void()> chatOuter) : mChatOuter(std::move(chatOuter)) {}
  void IMSDKCenterOuter() override {
    if (mChatOuter) mChatOuter();
  }
  bool HasDataMain() const override { return DataMain::Instance != nullptr; }
  void ResetAllData() override {
    // Without a DataMain instance the reset is skipped, but the report host is still forgotten
    // below.
    if (DataMain::Instance != nullptr) DataMain::Instance->ResetAllData();
    // The next login may choose another server: its token must not reach
    // this one's report host.
    DataMain::gameBattleReport->ClearReportUrl();
  }
  void SetEnterGameServerIsFull(bool full) override { GameAccount::EnterGameServerIsFull = full; }

 private:
  std::function<void()> mChatOuter;
};

}  // namespace

std::shared_ptr<IAccountPort> MakeGameAccountPort() { return std::make_shared<GameAccountPort>(); }

std::shared_ptr<INetNeighbourPort> MakeAccountNetNeighbourPort(std::function<void()> chatOuter) {
  return std::make_shared<AccountNetNeighbourPort>(std::move(chatOuter));
}
