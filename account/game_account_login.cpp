// GameAccount: the directory login, the account's players, the line-up at
// the login server and the game tokens.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account/game_account.h"
#include "account/ports/account_ui_port.h"
#include "account/server_data.h"
#include "frame/base_game_sdk.h"
#include "frame/game_app.h"
#include "frame/ports/float_text_port.h"
#include "game_utils/fun.h"
#include "net/server_main_http.h"
#include "platform/engine/engine_log.h"
#include "protocol/dirpb/directory.pb.h"
#include "protocol/loginpb/login_queue.pb.h"

namespace {

using Http = ServerMain::Http;

// These two codes get their own message in GaShowLineUpError; in a create reply without a token
// they also end the request before its callback.
constexpr int32_t kGaMaintainCode = 101400000;   // ServerMaintainAccount_NoExist
constexpr int32_t kGaWhiteLimitCode = 101300000; // LoginNameInvalidWhiteLimit
constexpr int32_t kGaWhiteLimitLang = 799999001;
// Reported to the login panel when the real-name check does not pass.
constexpr dirpb::ErrorCode kGaRealNameRefused = dirpb::PlatformAuthenticateFailed;

// The server ids of allAccountUsers in the order of the directory reply
// that stored them.
std::vector<int32_t> gGaReplyOrder;

// Null when no app is running, so callers must test the result before asking the SDK anything.
std::shared_ptr<BaseGameSdk> GaSdk() {
  GameApp* app = GameApp::Instance();
  return app != nullptr ? app->SDKInterface() : nullptr;
}

// protobuf's _Name gives an empty string for a value the enum does not define, so a code the
// client's enum lacks is logged as its number.
std::string GaDirErrorName(dirpb::ErrorCode err) {
  const std::string name = dirpb::ErrorCode_Name(err);
  return name.empty() ? std::to_string(static_cast<int>(err)) : name;
}

// Takes the raw integer because the reply handlers compare codes as int32_t; the cast serves only
// the name lookup, with the number as fallback.
std::string GaLoginErrorName(int32_t err) {
  const std::string name = loginpb::ErrorCode_Name(static_cast<loginpb::ErrorCode>(err));
  return name.empty() ? std::to_string(err) : name;
}

// The login server's URL; null (with an error line) when the directory
// list named none.
CommonLang::Str GaLoginUrl(const char* operation) {
  CommonLang::Str url = DataCenter::ServerData::Instance().GetGameServerLoginUrl();
  if (url.IsNullOrEmpty()) Fun::LogErr(std::string(operation) + "  no login server in the directory list");
  return url;
}

// Only the two codes above show something. For any other code this does nothing, so callers may
// pass every non-zero error without sorting them first.
void GaShowLineUpError(int32_t err) {
  if (err == kGaMaintainCode) {
    AccountUiPort::Get()->ShowQueryLoginpbError(kGaMaintainCode, {});
  } else if (err == kGaWhiteLimitCode) {
    FloatText::Show(kGaWhiteLimitLang, CommonLang::Str(), 1, "Warning");
  }
}

// The enter, status and leave requests share these five setters, so one template fills them all.
// TReq cannot be deduced from the arguments and has to be named at the call.
template <class TReq>
TReq GaQueueRequest(int32_t channelType, const std::string& account, const std::string& token, int32_t queueType,
                    int32_t sid) {
  TReq req;
  req.set_platformtype(channelType);
  req.set_platformuid(account);
  req.set_token(token);
  req.set_queuetype(static_cast<loginpb::LoginQueueType>(queueType));
  req.set_sid(sid);
  return req;
}

// Decides by the token first and by the code second. With a token the callback gets (sid, true, 0,
// 0) whatever err says. Without one, say with err 0, seq 12 and waitseconds 30, it gets (sid,
// false, 12, 30) and the player is still in line.
void GaCreateLineUpReply(const loginpb::EnterTokenQueueRep& rep, int32_t sid,
                         const GameAccount::LineUpCallback& callback) {
  const int32_t err = rep.err();
  if (!rep.token().empty()) {
    // The game server checks the token itself, so a token counts as ready;
    // a code that comes with it is still worth seeing.
    if (err != 0)
      Platform::Engine::EngineLog::Warning("ReqCreatePlayerLineUpToken  sid = " + std::to_string(sid) +
                                           " token came with err = " + GaLoginErrorName(err));
    // Stored before the callback runs, so the callback can already read the token from the map. A
    // second token for the same server replaces the first.
    GameAccount::allCreateNewPlayerLineUpTokens[sid] = ServerLineUpToken{sid, rep.token()};
    if (callback) callback(sid, true, 0, 0);
    return;
  }
  // For these two codes the message on screen is the whole answer; the callback is not run.
  if (err == kGaMaintainCode || err == kGaWhiteLimitCode) {
    GaShowLineUpError(err);
    return;
  }
  if (callback) callback(sid, false, rep.seq(), rep.waitseconds());
}

// Reads the reply in another order than the create handler: err comes first, and a token alone
// does not mean ready. After an error without a token the callback still runs, also when a message
// was shown for it.
void GaEnterLineUpReply(const loginpb::EnterTokenQueueRep& rep, int32_t sid,
                        const GameAccount::LineUpCallback& callback) {
  const int32_t err = rep.err();
  if (err != 0) {
    if (!rep.token().empty()) return;
    GaShowLineUpError(err);
    if (callback) callback(sid, false, rep.seq(), rep.waitseconds());
    return;
  }
  // The token is kept even while the player has to wait. With err 0, seq 12 and waitseconds 30 it
  // is stored and the callback gets (sid, false, 12, 30); only waitseconds 0 reports ready.
  GameAccount::allEnterGameLineUpTokens[sid] = ServerLineUpToken{sid, rep.token()};
  if (rep.waitseconds() != 0) {
    if (callback) callback(sid, false, rep.seq(), rep.waitseconds());
  } else if (callback) {
    callback(sid, true, 0, 0);
  }
}

using GaLineUpReply = void (*)(const loginpb::EnterTokenQueueRep&, int32_t, const GameAccount::LineUpCallback&);

// Common path of both line-up requests, which differ in the queue type sent, the operation name in
// the log and the handler for the reply. A missing URL is reported through errorCallback, just
// like a failed post, so a caller has one failure path to handle.
void GaReqLineUpToken(const char* operation, loginpb::LoginQueueType queueType, GaLineUpReply onReply,
                      int32_t channelType, const std::string& account, const std::string& token, int32_t sid,
                      GameAccount::LineUpCallback callback, GameAccount::Action errorCallback) {
  const CommonLang::Str url = GaLoginUrl(operation);
  if (url.IsNullOrEmpty()) {
    if (errorCallback) errorCallback();
    return;
  }
  const auto req = GaQueueRequest<loginpb::EnterTokenQueueReq>(channelType, account, token, queueType, sid);
  // The lambdas own the callbacks and copy sid, since the reply arrives after this function has
  // returned and its parameters are gone.
  Http::HttpPostRequestAsync<loginpb::EnterTokenQueueRep>(
      url.str(), "loginpb", req,
      [onReply, sid, callback = std::move(callback)](const loginpb::EnterTokenQueueRep& rep) {
        onReply(rep, sid, callback);
      },
      [errorCallback = std::move(errorCallback)] {
        if (errorCallback) errorCallback();
      },
      1);
}

// Stores a successful login's accounts, later entries of a server replacing
// earlier ones, and remembers the reply order of what was kept.
void GaStoreAccounts(const dirpb::UserLoginRep& rep) {
  // The order describes the latest successful login only, so the previous one is dropped before
  // anything is stored.
  gGaReplyOrder.clear();
  const auto& accounts = rep.accounts();
  for (int i = 0; i < accounts.size(); ++i) {
    const dirpb::UserInfo& user = accounts[i].userinfo();
    Fun::OutputLog(3, "ReqLogin  sid = " + std::to_string(user.sid()) + " account = " +
                          std::to_string(user.playerid()));
    // Each entry is copied into its own shared object, so a pointer handed out earlier by the
    // getters stays valid when a later login replaces or clears the map.
    GameAccount::allAccountUsers[user.sid()] = std::make_shared<dirpb::AccountInfo>(accounts[i]);
  }
  for (int i = 0; i < accounts.size(); ++i) {
    // A server listed twice keeps the place of its last entry, which is also the one left in the
    // map. For server ids 7, 3, 7 the first 7 is skipped because a later one exists, and the order
    // becomes 3, 7.
    bool last = true;
    for (int j = i + 1; j < accounts.size() && last; ++j)
      last = accounts[j].userinfo().sid() != accounts[i].userinfo().sid();
    if (last) gGaReplyOrder.push_back(accounts[i].userinfo().sid());
  }
}

// Takes over a directory reply: it stores the account's session and players, then holds back the
// success callback while a real-name check is still required. The callback runs once on each path,
// with the directory's error, kGaRealNameRefused or NoError.
void GaLoginReply(const dirpb::UserLoginRep& rep, int32_t channelType, const std::string& accountNameStr,
                  const GameAccount::DirLoginCallback& callback) {
  const std::string who = "channelType = " + std::to_string(channelType) + " accountNameStr = " + accountNameStr;
  const std::string err = " err = " + GaDirErrorName(rep.err());
  Fun::OutputLog(3, "ReqLogin  rep " + who + err);
  // A refused login returns before anything is touched, so the accounts and tokens of an earlier
  // login stay as they were.
  if (rep.err() != dirpb::NoError) {
    Fun::OutputLog(3, "ReqLogin  " + who + err);
    if (callback) callback(rep.err());
    return;
  }
  // Players and line-up tokens belong to the account that logged in before. They are cleared
  // before GaStoreAccounts fills the map, as servers missing from the new reply would otherwise
  // keep their old entries.
  GameAccount::allAccountUsers.clear();
  GameAccount::allCreateNewPlayerLineUpTokens.clear();
  GameAccount::allEnterGameLineUpTokens.clear();
  GameAccount::accountStr = accountNameStr;
  // Has to be set before the real-name step below, because RequestAddictionAuth sends
  // accountToken.
  GameAccount::accountToken = rep.token();
  GameAccount::accountTokenOutTime = rep.expiretime();
  GaStoreAccounts(rep);

  const std::shared_ptr<BaseGameSdk> sdk = GaSdk();
  // The login is complete at once when there is no SDK, when the SDK does not ask for a real user,
  // or when the reply says the account is already authenticated.
  if (sdk == nullptr || !sdk->NeedRealUser() || rep.addictionauth()) {
    if (callback) callback(dirpb::NoError);
    return;
  }
  GameApp* app = GameApp::Instance();
  if (app == nullptr) {
    if (callback) callback(kGaRealNameRefused);
    return;
  }
  // The flag passed by the SDK is ignored; IsRealName decides. The SDK is fetched again rather
  // than captured, since it may be gone by the time the player finishes the check.
  app->SDKRealUser([callback](bool) {
    const std::shared_ptr<BaseGameSdk> checked = GaSdk();
    if (checked == nullptr || !checked->IsRealName()) {
      Fun::OutputLog(3, "ReqLogin  real-name check did not pass");
      if (callback) callback(kGaRealNameRefused);
      return;
    }
    // Sent without waiting for an answer: the login counts as successful whether or not the login
    // server accepts this message.
    GameAccount::RequestAddictionAuth(checked->SdkUserID());
    if (callback) callback(dirpb::NoError);
  });
}

// Uses find instead of operator[], which would insert an empty entry for each server that is
// merely asked about.
std::shared_ptr<const dirpb::AccountInfo> GaAccount(int32_t sid) {
  const auto it = GameAccount::allAccountUsers.find(sid);
  return it != GameAccount::allAccountUsers.end() ? it->second : nullptr;
}

}  // namespace

// --- directory login ---

void GameAccount::ReqLogin(int32_t channelType, const std::string& accountNameStr, const std::string& /*token*/,
                           DirLoginCallback callback, Action errorCallback) {
  // The platform token is taken from the SDK's account info on channels other than Type_Self.
  // Without an SDK or account info the request goes out with that field unset, and the directory
  // server decides what to answer.
  dirpb::UserLoginReq req;
  req.set_platformtype(channelType);
  req.set_platformuid(accountNameStr);
  if (channelType != dirpb::Type_Self) {
    const std::shared_ptr<BaseGameSdk> sdk = GaSdk();
    const std::shared_ptr<SdkAccountInfo> info = sdk != nullptr ? sdk->GetSdkAccountInfo() : nullptr;
    if (info != nullptr) req.set_platformtoken(info->sdkAccountToken);
  }
  Fun::OutputLog(3, "ReqLogin  channelType = " + std::to_string(channelType) + " accountNameStr = " + accountNameStr);
  // channelType and the name are copied into the reply handler, which stores the name as
  // accountStr only once the login has succeeded.
  DataCenter::ServerData::Instance().RequestLoginAddress<dirpb::UserLoginRep>(
      "HttpRequestLogin", req, "dirpb",
      [channelType, accountNameStr, callback = std::move(callback)](const dirpb::UserLoginRep& rep) {
        GaLoginReply(rep, channelType, accountNameStr, callback);
      },
      std::move(errorCallback));
}

// Expects accountToken from a completed directory login. Both callbacks are null, so neither the
// reply nor a failed post reaches the caller; a missing URL leaves just the log line.
void GameAccount::RequestAddictionAuth(const std::string& sdkUid) {
  const CommonLang::Str url = GaLoginUrl("RequestAddictionAuth");
  if (url.IsNullOrEmpty()) return;
  loginpb::AddictionAuthReq req;
  req.set_platformtype(ChannelType());
  req.set_platformuid(sdkUid);
  req.set_token(accountToken.str());
  Http::HttpPostRequestAsync<loginpb::AddictionAuthRep>(url.str(), "loginpb", req, nullptr, nullptr, 1);
}

// Drops the game token and the account id only. The directory login (accountStr, accountToken and
// the player map) is kept, so another server can be entered without logging in again.
void GameAccount::ClearAccount() {
  gameToken = nullptr;
  AccountID = 0;
}

// --- the account's players ---

CommonLang::Str GameAccount::GetUserNameInServer(int32_t sid) {
  // An empty string stands for a server without a player, so callers need no separate existence
  // test.
  const auto user = GetUserInfoInServer(sid);
  return user != nullptr ? CommonLang::Str(user->username()) : CommonLang::Str();
}

// 0 means that the account has no player on this server.
int64_t GameAccount::GetPlayerIdInServer(int32_t sid) {
  const auto user = GetUserInfoInServer(sid);
  return user != nullptr ? user->playerid() : 0;
}

int64_t GameAccount::GetAccountIdInServer(int32_t sid) {
  const auto user = GetUserInfoInServer(sid);
  return user != nullptr ? user->accountid() : 0;
}

// The result points at the user info inside the account entry but shares ownership of the whole
// entry. A caller may therefore keep it across a new login that clears the map. Null when the
// server is unknown or its entry carries no user info.
std::shared_ptr<const dirpb::UserInfo> GameAccount::GetUserInfoInServer(int32_t sid) {
  const auto account = GaAccount(sid);
  if (account == nullptr || !account->has_userinfo()) return nullptr;
  return std::shared_ptr<const dirpb::UserInfo>(account, &account->userinfo());
}

std::shared_ptr<const dirpb::AccountInfo> GameAccount::GetAccountInServer(int32_t sid) { return GaAccount(sid); }

// Finds the first player with this id. The order matters only when several servers report the same
// id: with reply order 9, 2 and a further map entry 5, servers are tried as 9, 2, 5. A server in
// the order but no longer in the map yields null and is skipped.
std::shared_ptr<const dirpb::UserInfo> GameAccount::GetUserInfoByUserId(int64_t userId) {
  // Reply order first; entries the scripts added come after, by server id.
  std::vector<int32_t> order = gGaReplyOrder;
  for (const auto& [sid, account] : allAccountUsers)
    if (std::find(order.begin(), order.end(), sid) == order.end()) order.push_back(sid);
  for (const int32_t sid : order) {
    const auto user = GetUserInfoInServer(sid);
    if (user != nullptr && user->playerid() == userId) return user;
  }
  return nullptr;
}

// Makes the account's player on this server the current one. For an unknown server both ids are
// reset to 0, so those of the previously chosen server cannot linger. An entry without user info
// still returns true, with the ids at the message's default values.
bool GameAccount::SetServerExistActor(int32_t sid) {
  const auto account = GaAccount(sid);
  if (account == nullptr) {
    AccountID = 0;
    PlayerID = 0;
    return false;
  }
  AccountID = account->userinfo().accountid();
  PlayerID = account->userinfo().playerid();
  return true;
}

// --- line-up ---

void GameAccount::ReqCreatePlayerLineUpToken(int32_t channelType, const std::string& account,
                                             const std::string& token, int32_t sid, LineUpCallback callback,
                                             Action errorCallback) {
  // The reply goes to GaCreateLineUpReply, which puts the token into
  // allCreateNewPlayerLineUpTokens.
  GaReqLineUpToken("ReqCreatePlayerLineUpToken", loginpb::QueueType_Create, &GaCreateLineUpReply, channelType,
                   account, token, sid, std::move(callback), std::move(errorCallback));
}

// Same route with the login queue; the token lands in allEnterGameLineUpTokens, where waiting
// players have one too.
void GameAccount::ReqEnterGameLineUpToken(int32_t channelType, const std::string& account, const std::string& token,
                                          int32_t sid, LineUpCallback callback, Action errorCallback) {
  GaReqLineUpToken("ReqEnterGameLineUpToken", loginpb::QueueType_Login, &GaEnterLineUpReply, channelType, account,
                   token, sid, std::move(callback), std::move(errorCallback));
}

// Polls a place in the line. The callback gets (ready, seq, waitseconds) without the server id, so
// a caller polling several servers must capture it. With no login URL, or when the post fails, the
// callback is not run at all.
void GameAccount::RequestLineUpStatus(int32_t channelType, const std::string& account, const std::string& tokenid,
                                      int32_t lineUpType, int32_t sid, LineUpStatusCallback callback) {
  const CommonLang::Str url = GaLoginUrl("RequestLineUpStatus");
  if (url.IsNullOrEmpty()) return;
  const auto req = GaQueueRequest<loginpb::TokenQueueStatusReq>(channelType, account, tokenid, lineUpType, sid);
  Http::HttpPostRequestAsync<loginpb::TokenQueueStatusRep>(
      url.str(), "loginpb", req,
      [lineUpType, sid, callback = std::move(callback)](const loginpb::TokenQueueStatusRep& rep) {
        // The query came too soon after the last one, so the reply holds no usable position; -1,
        // -1 lets the caller tell this from real numbers and keep showing its old ones.
        if (rep.err() == loginpb::TokenQueue_QueryInCdTime) {
          if (callback) callback(false, -1, -1);
        } else if (rep.err() != loginpb::NoError || rep.token().empty()) {
          if (callback) callback(false, rep.seq(), rep.waitseconds());
        } else {
          // lineUpType must be the type the player queued with: the login type selects the enter
          // map, and any other value the create map.
          auto& tokens = lineUpType == loginpb::QueueType_Login ? allEnterGameLineUpTokens
                                                                : allCreateNewPlayerLineUpTokens;
          tokens[sid] = ServerLineUpToken{sid, rep.token()};
          if (callback) callback(true, 0, 0);
        }
      },
      nullptr, 1);
}

// Tells the server only. The reply is not looked at, and tokens already stored in the two line-up
// maps stay there.
void GameAccount::RequestLeaveLineUp(int32_t channelType, const std::string& account, const std::string& tokenid,
                                     int32_t lineUpType, int32_t sid) {
  const CommonLang::Str url = GaLoginUrl("RequestLeaveLineUp");
  if (url.IsNullOrEmpty()) return;
  const auto req = GaQueueRequest<loginpb::LeaveTokenQueueReq>(channelType, account, tokenid, lineUpType, sid);
  Http::HttpPostRequestAsync<loginpb::LeaveTokenQueueRep>(url.str(), "loginpb", req, nullptr, nullptr, 1);
}

// --- game token ---

void GameAccount::ReqCreateNewPlayerGameToken(int32_t channelType, const std::string& account,
                                              const ServerLineUpToken& lineUpToken, Action callback,
                                              ErrorCodeCallback callbackError, Action netError) {
  const CommonLang::Str url = GaLoginUrl("ReqCreateNewPlayerGameToken");
  if (url.IsNullOrEmpty()) {
    if (netError) netError();
    return;
  }
  // The server becomes current as the request goes out, whereas ReqLoginTokenByAccount switches
  // ServerSID only when its token has arrived.
  ServerSID = lineUpToken.serverId;
  loginpb::GenerateNewUserTokenReq req;
  req.set_platformuid(account);
  req.set_platformtype(channelType);
  req.set_token(lineUpToken.lineUpToken);
  Http::HttpPostRequestAsync<loginpb::GenerateNewUserTokenRep>(
      url.str(), "loginpb", req,
      [callback = std::move(callback),
       callbackError = std::move(callbackError)](const loginpb::GenerateNewUserTokenRep& rep) {
        // A refusal resets the token, the account id and the new-player flag before callbackError
        // runs, so the handler sees no values from an earlier attempt. A failed post goes to
        // netError and leaves all three alone.
        if (rep.err() != loginpb::NoError) {
          gameToken = nullptr;
          AccountID = 0;
          IsNewPlayer = false;
          if (callbackError) callbackError(rep.err());
          return;
        }
        // All three are set before the callback, which may go straight on to enter the game with
        // them.
        gameToken = rep.token();
        AccountID = rep.accountid();
        IsNewPlayer = true;
        if (callback) callback();
      },
      std::move(netError), 1);
}

// Wraps RequestLoginUserToken and makes the token current on success. A refusal or network error
// goes directly to the caller and leaves gameToken, IsNewPlayer and ServerSID unchanged. AccountID
// is not set here; SetServerExistActor takes it from the stored player.
void GameAccount::ReqLoginTokenByAccount(int32_t channelType, const std::string& account,
                                         const ServerLineUpToken& lineUpToken, Action callback,
                                         ErrorCodeCallback callbackError, Action netError) {
  // Copied because lineUpToken is a reference that may be gone when the reply arrives.
  const int32_t serverId = lineUpToken.serverId;
  RequestLoginUserToken(
      channelType, account, lineUpToken,
      [serverId, callback = std::move(callback)](const std::string& token) {
        IsNewPlayer = false;
        gameToken = token;
        ServerSID = serverId;
        if (callback) callback();
      },
      std::move(callbackError), std::move(netError));
}

// Only fetches a token and hands it to the callback, changing no account state itself, so it also
// suits callers that must not disturb the current session.
void GameAccount::RequestLoginUserToken(int32_t channelType, const std::string& account,
                                        const ServerLineUpToken& lineUpToken, TokenCallback callback,
                                        ErrorCodeCallback callbackError, Action netError) {
  const CommonLang::Str url = GaLoginUrl("RequestLoginUserToken");
  if (url.IsNullOrEmpty()) {
    if (netError) netError();
    return;
  }
  loginpb::GenerateLoginUserTokenReq req;
  req.set_platformuid(account);
  req.set_platformtype(channelType);
  req.set_token(lineUpToken.lineUpToken);
  Http::HttpPostRequestAsync<loginpb::GenerateLoginUserTokenRep>(
      url.str(), "loginpb", req,
      [callback = std::move(callback),
       callbackError = std::move(callbackError)](const loginpb::GenerateLoginUserTokenRep& rep) {
        if (rep.err() == loginpb::NoError) {
          if (callback) callback(rep.token());
        } else if (callbackError) {
          callbackError(rep.err());
        }
      },
      std::move(netError), 1);
}
