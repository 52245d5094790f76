/*
 * Sends create-player and re-login requests through GameAccount and turns each reply into shared
 * state, a message to the player or a stopped connection. Creation stores the new id in
 * GameAccount::PlayerID. Re-login connects to GameAccount::ServerID first and asks to enter the
 * game only once connected; on success it fills DataMain before the callback runs, so the callback
 * can already read the user data.
 */
#include "account/login_datas.h"

#include <utility>

#include "account/data_main.h"
#include "account/game_account.h"
#include "account/ports/account_ui_port.h"
#include "frame/ports/float_text_port.h"
#include "game_utils/fun.h"
#include "net/error_code_logs.h"
#include "net/server_main.h"
#include "platform/device/app_lifecycle.h"
#include "protocol/gamepb/error_code.pb.h"
#include "protocol/gamepb/user_enter_game.pb.h"

namespace {

constexpr int32_t kLdNoPlayerIdLang = 941010061;
constexpr int32_t kLdBattleServerUnavailableLang = 941010021;

void LdConnectStop() { ServerMain::SendNetStateChanged(NetStateEnum::CONNECT_STOP); }

}  // namespace

void LoginDatas::QuitGame() { Platform::Device::CurrentAppLifecycle().Quit(); }

void LoginDatas::ReqCreatePlayer(int32_t channelType, std::function<void()> callback) {
  GameAccount::SendCreatePlayerReq(channelType, [callback = std::move(callback)](const gamepb::CreatePlayerRep& rep) {
    if (rep.err() != 0) {
      ErrorCodeLogs::Instance()->ShowErrorCode(rep.err());
      LdConnectStop();
      return;
    }
    IsCreate = true;
    GameAccount::PlayerID = rep.info().playerid();
    // A reply without an error can still carry player id 0; that ends in a warning and a stopped
    // connection, and the callback is not run.
    if (GameAccount::PlayerID != 0) {
      if (callback) callback();
    } else {
      FloatText::Show(kLdNoPlayerIdLang, nullptr, 1.0f, "Warning");
      LdConnectStop();
    }
  });
}

void LoginDatas::ReLogin(ReLoginCallback callback) {
  GameAccount::ReqConnectServer(GameAccount::ServerID, [callback = std::move(callback)](bool connected, int32_t) {
    if (!connected) {
      Fun::OutputLog(1, " Connect false");
      if (callback) callback(1, nullptr);
      return;
    }
    GameAccount::SendEnterGameReq([callback](int64_t, const gamepb::EnterQXGameRep& rep) {
      if (rep.err() == 0) {
        DataMain::userID = GameAccount::PlayerID;
        // The base info is copied because the reply is only borrowed here, while DataMain shares
        // its record beyond this handler.
        DataMain::SetUserData(std::make_shared<const gamepb::PersonalBaseInfo>(rep.baseinfo()));
        const auto& words = rep.info().guideid();
        DataMain::SetGameGuideStep(std::span<const uint64_t>(words.data(), static_cast<size_t>(words.size())));
        if (callback) callback(0, std::make_shared<const gamepb::EnterQXGameRep>(rep));
        Fun::OutputLog(1, "GameReLoading  ReLogin Success");
        return;
      }
      // The callback hears of the refusal first, before any tip or return to login.
      if (callback) callback(2, nullptr);
      const int32_t err = rep.err();
      if (err == gamepb::Server_BattleServer_Unavailable) {
        // LdConnectStop is handed to the tip port here, not called directly as in the last branch.
        AccountUiPort::Get()->ShowTip(std::string(), kLdBattleServerUnavailableLang, LdConnectStop);
      } else if (err == gamepb::Verify_Token_Expired || err == gamepb::GameSessionError) {
        ServerMain::BackToLoginAndAutoLogin([] {});
      } else {
        ServerMain::DoEnterGameError(err);
        LdConnectStop();
      }
    });
  });
}
