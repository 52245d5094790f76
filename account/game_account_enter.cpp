// GameAccount: resolving the chosen server's address, the game connection,
// player creation, the entry into the game, the re-login of the reconnect
// and the token push.

#include <fmt/format.h>

#include <memory>
#include <utility>

#include "account/data_main.h"
#include "account/game_account.h"
#include "account/ports/account_ui_port.h"
#include "account/server_data.h"
#include "config/config_main.h"
#include "config/constant_config.h"
#include "frame/game_module_mgr.h"
#include "frame/ports/float_text_port.h"
#include "game_utils/fun.h"
#include "game_utils/loom.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "game_utils/time_helper.h"
#include "net/error_code_logs.h"
#include "net/net_helper.h"
#include "net/server_main.h"
#include "protocol/gamepb/error_code.pb.h"
#include "protocol/gamepb/user_enter_game.pb.h"

namespace {

constexpr int32_t kGaConnected = 2;
constexpr int32_t kGaNoSocket = 0;
constexpr int32_t kGaNoPlayerIdLang = 941010061;

// Hands a connect's outcome from the socket's thread to the main thread;
// there the token push is registered before anyone else hears of it.
ServerMain::ConnectCallback GaToMainThread(GameAccount::ConnectCallback callback) {
  return [callback = std::move(callback)](bool connected, int32_t code) {
    Loom::QueueOnMainThread([callback, connected, code] {
      if (connected) GameAccount::RegistS2C();
      if (callback) callback(connected, code);
    });
  };
}

// Answers a connect on the main thread's next pass, as the socket's
// outcome would arrive: never inside the caller's call.
void GaAnswerLater(GameAccount::ConnectCallback callback, bool connected, int32_t code) {
  Loom::QueueOnMainThread([callback = std::move(callback), connected, code] {
    if (callback) callback(connected, code);
  });
}

// Opens the game connection to `address`'s gateway. Without an address or
// a ServerMain no socket can be made: (false, 0), still on the main thread.
void GaConnect(const DataCenter::ClientServerAddressPtr& address, GameAccount::ConnectCallback callback) {
  ServerMain* server = ServerMain::Instance();
  if (address == nullptr || address->gameAddress.ip.empty() || server == nullptr) {
    Fun::LogErr(fmt::format("GameAccount connect: no game address for server {}", GameAccount::ServerID));
    GaAnswerLater(std::move(callback), false, kGaNoSocket);
    return;
  }
  server->NewGameClient(address->gameAddress.ip, address->gameAddress.port, GaToMainThread(std::move(callback)));
}

// The open connection already goes to `address`'s gateway.
bool GaSameConnection(const DataCenter::ClientServerAddressPtr& address) {
  ServerMain* server = ServerMain::Instance();
  return server != nullptr && address != nullptr && server->IsConnected() &&
         server->IsSameConnect(address->gameAddress.ip, address->gameAddress.port);
}

// The address `serverID` connects to as far as it is known now: its cached
// one, else the stored one when that was resolved for it. Checking the
// stored address alone would answer "connected" for another server.
DataCenter::ClientServerAddressPtr GaKnownAddress(int32_t serverID) {
  if (auto cached = DataCenter::ServerData::Instance().GetClientServerAddressByServerId(serverID)) return cached;
  return GameAccount::ServerID == serverID ? GameAccount::serverAddress : nullptr;
}

// Resolves `serverID`'s address, then connects to it.
void GaResolveAndConnect(int32_t serverID, GameAccount::ConnectCallback callback) {
  GameAccount::SetGameIP(serverID, [callback = std::move(callback)]() mutable {
    GaConnect(GameAccount::serverAddress, std::move(callback));
  });
}

gamepb::EnterQXGameReq GaEnterRequest() {
  gamepb::EnterQXGameReq req;
  req.set_platformtype(GameAccount::ChannelType());
  req.set_accountid(GameAccount::AccountID);
  req.set_playerid(GameAccount::PlayerID);
  req.set_token(GameAccount::gameToken.str());
  Fun::OutputLog(3, fmt::format("RequestEnterGame  platformType = {} accountID = {} playerID = {}",
                                req.platformtype(), req.accountid(), req.playerid()));
  return req;
}

void GaConnectStop() { ServerMain::SendNetStateChanged(NetStateEnum::CONNECT_STOP); }

}  // namespace

void GameAccount::SetGameIP(int32_t ID, Action callback) {
  ServerID = ID;
  DataCenter::ServerData& directory = DataCenter::ServerData::Instance();
  const CommonLang::Str url = directory.GetServerListURL(ServerID);
  // Cached under the server whose file is fetched, so a later lookup of
  // that server never meets another server's address.
  directory.GetGameServerAddress(url.str(), ID,
                                 [callback = std::move(callback)](const DataCenter::ClientServerAddressPtr& address) {
                                   serverAddress = address;
                                   if (callback) callback();
                                 });
}

void GameAccount::ReqConnectServer(int32_t serverID, ConnectCallback callback) {
  if (GaSameConnection(GaKnownAddress(serverID))) {
    // The open connection is the one asked for: it stays and serves, and
    // its token push handler is already registered.
    GaAnswerLater(std::move(callback), true, kGaConnected);
    return;
  }
  ServerMain::CloseNet();
  GaResolveAndConnect(serverID, std::move(callback));
}

void GameAccount::ReqConnectServer(ConnectCallback callback) {
  if (GaSameConnection(serverAddress)) {
    GaAnswerLater(std::move(callback), true, kGaConnected);
    return;
  }
  ServerMain::CloseNet();
  GaConnect(serverAddress, std::move(callback));
}

void GameAccount::EnterGameReqConnentServer(int32_t serverID, ConnectCallback callback) {
  ServerMain::CloseNet();
  GaResolveAndConnect(serverID, std::move(callback));
}

void GameAccount::OnEnterGameReqConnentServer(int32_t serverId, Action successCallback, Action failCallback) {
  EnterGameReqConnentServer(serverId, [successCallback = std::move(successCallback),
                                       failCallback = std::move(failCallback)](bool connected, int32_t code) {
    if (connected) {
      if (successCallback) successCallback();
      return;
    }
    NetHelper::ShowConnentErrorFloat(code);
    if (failCallback) failCallback();
  });
}

void GameAccount::RequestCreateNewPlayer(Action successCallback, Action failCallback, Action netCallback) {
  EnterGameReqConnentServer(ServerSID, [successCallback = std::move(successCallback), failCallback = std::move(failCallback),
                                        netCallback = std::move(netCallback)](bool connected, int32_t code) {
    if (!connected) {
      NetHelper::ShowConnentErrorFloat(code);
      if (netCallback) netCallback();
      return;
    }
    RequestCreateNewPlayer(ChannelType(), successCallback, failCallback);
  });
}

void GameAccount::SendCreatePlayerReq(int32_t channelType, std::function<void(const gamepb::CreatePlayerRep& rep)> onReply) {
  gamepb::CreatePlayerReq req;
  req.set_platformtype(channelType);
  req.set_accountid(AccountID);
  req.set_token(gameToken.str());
  if (ConfigMain::constant != nullptr)
    req.set_initnickprefix(ConfigToolsHooks::GetLanguageValue(ConfigMain::constant->CreateDeafultName).str());
  ServerMain::Send<gamepb::CreatePlayerRep>(req, [onReply = std::move(onReply)](const gamepb::CreatePlayerRep& rep) {
    if (onReply) onReply(rep);
    return true;
  });
}

void GameAccount::RequestCreateNewPlayer(int32_t channelType, Action callback, Action errorCallback) {
  Fun::OutputLog(3, fmt::format("RequestCreateNewPlayer  platformType = {} accountID = {}", channelType, AccountID));
  SendCreatePlayerReq(
      channelType, [callback = std::move(callback), errorCallback = std::move(errorCallback)](const gamepb::CreatePlayerRep& rep) {
        if (rep.err() == gamepb::UserIsCreated) {
          if (errorCallback) errorCallback();
          GaConnectStop();
        } else if (rep.err() != 0) {
          ErrorCodeLogs::Instance()->ShowErrorCode(rep.err());
          GaConnectStop();
        } else {
          PlayerID = rep.info().playerid();
          if (PlayerID != 0) {
            if (callback) callback();
          } else {
            FloatText::Show(kGaNoPlayerIdLang, nullptr, 1.0f, "Warning");
            GaConnectStop();
          }
        }
      });
}

void GameAccount::SendEnterGameReq(std::function<void(int64_t requestTime, const gamepb::EnterQXGameRep& rep)> onReply) {
  DataMain::userInfo = nullptr;
  const gamepb::EnterQXGameReq req = GaEnterRequest();
  // Taken once the request is built, just before it goes out.
  const int64_t requestTime = TimeHelper::NowUnixStamp();
  ServerMain::Send<gamepb::EnterQXGameRep>(req, [onReply = std::move(onReply), requestTime](const gamepb::EnterQXGameRep& rep) {
    if (onReply) onReply(requestTime, rep);
    return true;
  });
}

void GameAccount::RequestEnterGame(EnterGameCallback callback) {
  SendEnterGameReq([callback = std::move(callback)](int64_t requestTime, const gamepb::EnterQXGameRep& rep) {
    if (rep.err() != 0) {
      ServerMain::DoEnterGameError(rep.err());
      if (OnEnterGameFailedHandler) OnEnterGameFailedHandler();
      return;
    }
    OnEnterGameRep(requestTime, rep);
    if (callback) callback(std::make_shared<const gamepb::EnterQXGameRep>(rep));
  });
}

void GameAccount::OnEnterGameRep(int64_t requestTime, const gamepb::EnterQXGameRep& rep) {
  TimeHelper::SetServerTime(rep.curtime() + (TimeHelper::NowUnixStamp() - requestTime) / 2);
  DataMain::userID = PlayerID;
  DataMain::serverOpenTime = rep.openservertime();
  DataMain::SetUserData(std::make_shared<const gamepb::PersonalBaseInfo>(rep.baseinfo()));
  const auto& words = rep.info().guideid();
  DataMain::SetGameGuideStep(std::span<const uint64_t>(words.data(), static_cast<size_t>(words.size())));
  if (GameModuleMgr* modules = GameModuleMgr::Instance()) modules->OnReqEnterGameSuccess();
}

void GameAccount::ReLoginGameServer(ReLoginCallback callback) {
  ReqConnectServer(ServerSID, [callback = std::move(callback)](bool connected, int32_t code) {
    if (!connected) {
      NetHelper::ShowConnentErrorFloat(code);
      if (callback) callback(1, nullptr);
      return;
    }
    SendEnterGameReq([callback](int64_t requestTime, const gamepb::EnterQXGameRep& rep) {
      if (rep.err() == 0) {
        OnEnterGameRep(requestTime, rep);
        if (callback) callback(0, std::make_shared<const gamepb::EnterQXGameRep>(rep));
        return;
      }
      if (callback) callback(2, nullptr);
      const int32_t err = rep.err();
      if (err == gamepb::Server_BattleServer_Unavailable) {
        ServerMain::OnBackToLoginFinish = [err] {
          AccountUiPort::Get()->ShowQueryGamepbError(err, GaConnectStop, true);
        };
      } else if (err == gamepb::Verify_Token_Expired || err == gamepb::GameSessionError) {
        ServerMain::BackToLogin();
      } else {
        ServerMain::DoEnterGameError(err);
      }
    });
  });
}

void GameAccount::RegistS2C() {
  ServerMain::Catch<gamepb::TokenUpdateS2C>(&GameAccount::ReceiveTokenUpdateS2C);
}

void GameAccount::ReceiveTokenUpdateS2C(const gamepb::TokenUpdateS2C& s2c) { gameToken = s2c.token(); }
