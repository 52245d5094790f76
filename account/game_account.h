#pragma once

// GameAccount: the player's login state for the whole run and the steps
// that the login panel's scripts call to go from the directory login to a
// game token, a game connection and the entry into the game.
//
// - Directory login (game_account_login.cpp): a dirpb UserLoginReq to the
//   directory server in use stores the account token and the account's
//   players by server id.
// - Line-up and game token (game_account_login.cpp): loginpb requests to
//   the first login server of the directory list.
// - Notices (game_account_notices.cpp): the notice board filled from the
//   directory server or from game-server records.
// - Connecting and entering (game_account_enter.cpp): the chosen server's
//   address, the game connection, player creation and EnterQXGameReq.
//
// Nothing here is saved. No token is ever written to the log: login lines
// carry platform type, account and player id only.
//
// Threading: main thread only. The one exception is a connect's result,
// which arrives on the socket's thread and is handed to the main thread
// before anything is done with it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/game_notice_data.h"
#include "account/server_records.h"
#include "base/lang/str.h"

namespace dirpb {
class AccountInfo;
class UserInfo;
}  // namespace dirpb

namespace gamepb {
class AnnounceInfo;
class CreatePlayerRep;
class EnterQXGameRep;
class TokenUpdateS2C;
}  // namespace gamepb

// A line-up token of one server.
struct ServerLineUpToken {
  int32_t serverId = 0;
  std::string lineUpToken;
};

class GameAccount {
 public:
  using EnterGameFailedHandler = std::function<void()>;
  using Action = std::function<void()>;
  using DirLoginCallback = std::function<void(int32_t dirErrorCode)>;
  // (sid, ready, seq, waitSeconds)
  using LineUpCallback = std::function<void(int32_t sid, bool ready, int32_t seq, int32_t waitSeconds)>;
  // (ready, seq, waitSeconds)
  using LineUpStatusCallback = std::function<void(bool ready, int32_t seq, int32_t waitSeconds)>;
  using ErrorCodeCallback = std::function<void(int32_t code)>;
  using TokenCallback = std::function<void(const std::string& token)>;
  // (connected, code): (true, 2) connected; (false, 0) no socket; (false,
  // 1) no stream; (false, 3) the socket failed.
  using ConnectCallback = std::function<void(bool connected, int32_t code)>;
  using EnterGameRep = std::shared_ptr<const gamepb::EnterQXGameRep>;
  using EnterGameCallback = std::function<void(const EnterGameRep& rep)>;
  // (0 entered with the reply, 1 no connection, 2 entry refused)
  using ReLoginCallback = std::function<void(int32_t result, const EnterGameRep& rep)>;

  // --- state (declaration order as the script layer sees it) ---
  static inline EnterGameFailedHandler OnEnterGameFailedHandler;
  static inline bool IsNewPlayer = false;
  static inline CommonLang::Str accountStr;
  static inline CommonLang::Str accountToken;
  static inline int64_t accountTokenOutTime = 0;
  // Set by the transport's enter-game error handling on a full server;
  // cleared only by the script layer.
  static inline bool EnterGameServerIsFull = false;
  static inline std::map<int32_t, std::shared_ptr<dirpb::AccountInfo>> allAccountUsers;
  static inline std::map<int32_t, ServerLineUpToken> allCreateNewPlayerLineUpTokens;
  static inline std::map<int32_t, ServerLineUpToken> allEnterGameLineUpTokens;
  static inline int64_t AccountID = 0;
  // The addresses of the server being connected; null before the first
  // lookup and when the lookup found none.
  static inline DataCenter::ClientServerAddressPtr serverAddress;
  static inline CommonLang::Str gameToken;
  static inline CommonLang::Str SessionID;  // held for the script layer
  static inline int32_t ServerID = 0;
  static inline int64_t PlayerID = 0;
  // The server the game token belongs to.
  static inline int32_t ServerSID = 0;
  // Notices, kept sorted by sort value and then publish time.
  static inline std::vector<GameNoticeDataPtr> AllGameNotices;
  static inline std::string GameNoticeCommonTitle;  // held for the script layer
  static inline std::vector<int64_t> UnReadGameNoticeIds;

  // The channel SDK's channel type (1 without an application root).
  static int32_t ChannelType();
  static bool HadUnRead() { return !UnReadGameNoticeIds.empty(); }

  // --- directory login ---
  static void ReqLogin(int32_t channelType, const std::string& accountNameStr, const std::string& token,
                       DirLoginCallback callback, Action errorCallback);
  static void RequestAddictionAuth(const std::string& sdkUid);
  static void ClearAccount();

  // --- the account's players (from the last directory login) ---
  static CommonLang::Str GetUserNameInServer(int32_t sid);
  static int64_t GetPlayerIdInServer(int32_t sid);
  static int64_t GetAccountIdInServer(int32_t sid);
  static std::shared_ptr<const dirpb::UserInfo> GetUserInfoInServer(int32_t sid);
  static std::shared_ptr<const dirpb::UserInfo> GetUserInServer(int32_t sid) { return GetUserInfoInServer(sid); }
  static std::shared_ptr<const dirpb::AccountInfo> GetAccountInServer(int32_t sid);
  static std::shared_ptr<const dirpb::UserInfo> GetUserInfoByUserId(int64_t userId);
  static bool SetServerExistActor(int32_t sid);

  // --- line-up ---
  static void ReqCreatePlayerLineUpToken(int32_t channelType, const std::string& account,
                                         const std::string& token, int32_t sid, LineUpCallback callback,
                                         Action errorCallback);
  static void ReqEnterGameLineUpToken(int32_t channelType, const std::string& account,
                                      const std::string& token, int32_t sid, LineUpCallback callback,
                                      Action errorCallback);
  static void RequestLineUpStatus(int32_t channelType, const std::string& account, const std::string& tokenid,
                                  int32_t lineUpType, int32_t sid, LineUpStatusCallback callback);
  static void RequestLeaveLineUp(int32_t channelType, const std::string& account, const std::string& tokenid,
                                 int32_t lineUpType, int32_t sid);

  // --- game token ---
  static void ReqCreateNewPlayerGameToken(int32_t channelType, const std::string& account,
                                          const ServerLineUpToken& lineUpToken, Action callback,
                                          ErrorCodeCallback callbackError, Action netError);
  static void ReqLoginTokenByAccount(int32_t channelType, const std::string& account,
                                     const ServerLineUpToken& lineUpToken, Action callback,
                                     ErrorCodeCallback callbackError, Action netError);
  static void RequestLoginUserToken(int32_t channelType, const std::string& account,
                                    const ServerLineUpToken& lineUpToken, TokenCallback callback,
                                    ErrorCodeCallback callbackError, Action netError);

  // --- notices ---
  static void RequestGameNoticeASync(int32_t channelType, const std::string& platformUid, Action callback,
                                     Action errorCallback);
  static void ReqGameNotices(int32_t channelType, const std::string& platformUid, Action callback,
                             Action errorCallback);
  static void AddGameNotices(const std::vector<const gamepb::AnnounceInfo*>& announceInfos);
  // Null: nothing happens.
  static void AddGameNotice(const gamepb::AnnounceInfo* announceInfo);
  static void ReadGameNotice(int64_t uid);
  static void RemoveGameNotice(int64_t uid);
  static void SortGameNotices();
  static GameNoticeDataPtr CreateGameNoticeData(const gamepb::AnnounceInfo& info);

  // --- connecting and entering ---
  static void SetGameIP(int32_t ID, Action callback);
  static void ReqConnectServer(int32_t serverID, ConnectCallback callback);
  static void ReqConnectServer(ConnectCallback callback);
  static void EnterGameReqConnentServer(int32_t serverID, ConnectCallback callback);
  static void OnEnterGameReqConnentServer(int32_t serverId, Action successCallback, Action failCallback);
  static void RequestCreateNewPlayer(Action successCallback, Action failCallback, Action netCallback);
  static void RequestCreateNewPlayer(int32_t channelType, Action callback, Action errorCallback);
  // Sends CreatePlayerReq with the stored account and token and the default
  // name prefix; `onReply` gets the reply.
  static void SendCreatePlayerReq(int32_t channelType, std::function<void(const gamepb::CreatePlayerRep& rep)> onReply);
  static void RequestEnterGame(EnterGameCallback callback);
  // Sends EnterQXGameReq with the stored account, player and token (the
  // base info forgotten first); `onReply` gets the reply and the request's
  // send time in Unix ms.
  static void SendEnterGameReq(std::function<void(int64_t requestTime, const gamepb::EnterQXGameRep& rep)> onReply);
  static void OnEnterGameRep(int64_t requestTime, const gamepb::EnterQXGameRep& rep);
  static void ReLoginGameServer(ReLoginCallback callback);
  static void RegistS2C();
  static void ReceiveTokenUpdateS2C(const gamepb::TokenUpdateS2C& s2c);
  static void AddListener(EnterGameFailedHandler handler) { OnEnterGameFailedHandler = std::move(handler); }
  static void RemoveListener() { OnEnterGameFailedHandler = nullptr; }

  // Puts every field back as at start (tests and the demo between runs).
  static void ResetForTests();
};
