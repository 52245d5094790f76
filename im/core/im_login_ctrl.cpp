/*
 * Logs the player into chat with one request and sets up the chat user from its reply. Login wraps
 * the caller's completion in a handler and passes it to RequestLoginIM, which sends the request
 * and returns; the rest happens in the reply callbacks.
 */
#include "im/core/im_login_ctrl.h"

#include <utility>

#include "account/game_account.h"
#include "game_utils/fun.h"
#include "im/core/im_event_manager.h"
#include "im/core/im_net.h"
#include "im/core/im_sdk_center.h"
#include "im/core/im_user_entity.h"
#include "protocol/impb/chat.pb.h"

void IMLoginCtrl::Login(int64_t userId, const CommonLang::Str& gameUserInfo, Action completion) {
  // The app key is read at this moment, so it has to be set on the facade before Login is called.
  RequestLoginIM(IMSDKCenter::Instance().AppKey, userId, gameUserInfo,
                 [completion = std::move(completion)](const CommonLang::Ref<IMUserEntity>& user) {
                   IMSDKCenter* facade = IMSDKCenter::Existing();
                   if (facade == nullptr) return;  // destroyed while the reply was on its way
                   // The user is handed over before the push handlers and `completion`, so the
                   // callback starts with both steps done.
                   facade->InitIMUser(user);
                   IMSDKCenter::CatchS2C();
                   Fun::OutputLog(1, " IM LoginServer Success");
                   if (completion) completion();
                 });
}

void IMLoginCtrl::RequestLoginIM(const CommonLang::Str& appKey, int64_t userId,
                                 const CommonLang::Str& gameUserInfo, UserHandler handler) {
  impb::IMLoginReq request;
  request.set_platformtype(GameAccount::ChannelType());
  request.set_appkey(appKey.str());
  request.set_accountid(GameAccount::AccountID);
  request.set_expanduserinfo(gameUserInfo.str());
  request.set_token(GameAccount::gameToken.str());
  // Captures are copies because the caller's arguments may be gone when the reply comes. On an
  // error `handler` is not called, so Login's `completion` never runs and the queued event is the
  // only signal.
  IMNet::SendBySocket<impb::IMLoginRep>(
      request, [userId, gameUserInfo, handler = std::move(handler)](const impb::IMLoginRep& reply) {
        if (reply.err() != 0) {
          // The server's own code is not passed on: the client only learns
          // that the login failed.
          IMEventManager::GetInstance().CallEvent(IMEventInfo::EventError::Create(IMErrorCode::LOGIN_ERROR));
          return true;
        }
        // Only IMUserID comes from the server; the game id and profile text are the ones passed in
        // with the request.
        auto user = CommonLang::New<IMUserEntity>();
        user->IMUserID = reply.imuserid();
        user->GameUserID = userId;
        user->GameUserInfo = gameUserInfo;
        if (handler) handler(user);
        return true;
      });
}
