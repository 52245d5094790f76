/*
 * Reports the channel of the running app's SDK and empties the static account state shared by
 * login, line-up and notices.
 */
#include "account/game_account.h"

#include "frame/base_game_sdk.h"
#include "frame/game_app.h"
#include "protocol/dirpb/directory.pb.h"

int32_t GameAccount::ChannelType() {
  GameApp* app = GameApp::Instance();
  // Without an app or SDK the channel is 1, so requests can still be filled in.
  if (app == nullptr || app->SDKInterface() == nullptr) return 1;
  return app->SDKInterface()->ChannelType();
}

void GameAccount::ResetForTests() {
  OnEnterGameFailedHandler = nullptr;
  IsNewPlayer = false;
  accountStr = nullptr;
  accountToken = nullptr;
  accountTokenOutTime = 0;
  EnterGameServerIsFull = false;
  allAccountUsers.clear();
  allCreateNewPlayerLineUpTokens.clear();
  allEnterGameLineUpTokens.clear();
  AccountID = 0;
  serverAddress = nullptr;
  gameToken = nullptr;
  SessionID = nullptr;
  ServerID = 0;
  PlayerID = 0;
  ServerSID = 0;
  AllGameNotices.clear();
  GameNoticeCommonTitle.clear();
  UnReadGameNoticeIds.clear();
}
