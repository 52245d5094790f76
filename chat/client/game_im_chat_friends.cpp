// GameIMChat's friend and application operations.

#include <utility>

#include "base/lang/list.h"
#include "chat/client/chat_application.h"
#include "chat/client/chat_users.h"
#include "chat/client/game_im_chat.h"
#include "frame/ports/float_text_port.h"
#include "im/core/application_entity.h"
#include "im/core/im_sdk_center.h"
#include "im/core/im_user_ctrl.h"
#include "im/core/im_user_entity.h"
#include "protocol/impb/chat.pb.h"

using CommonLang::Ref;

namespace {

// Passed to ShowFriendTip once an application has been sent; kFriendRemovedText is its counterpart
// for a removal.
constexpr int32_t kFriendApplySentText = 940310011;
constexpr int32_t kFriendRemovedText = 940310021;
constexpr float kFriendTipSeconds = 0.25f;

void ShowFriendTip(int32_t lang) { FloatText::Show(lang, CommonLang::Str(), kFriendTipSeconds, "Warning"); }

// The requests for users and removals take lists, so a single id is wrapped in a new list for each
// call.
DBIdList OneId(int64_t id) {
  auto ids = CommonLang::New<CommonLang::List<int64_t>>();
  ids->Add(id);
  return ids;
}

// The user the server knows under game user id `gameUserId`; `found` gets
// its chat user id and friend state, and is not called when none is found.
void SearchByGameUserId(int64_t gameUserId, std::function<void(int64_t imUserId, bool friendState)> found) {
  // The callback is moved into the reply handler because the answer may come after this returns.
  // Id and friend state are handed on as plain values, so nothing has to hold on to the `user`
  // pointer.
  IMUserCtrl::RequestSearchFriend(gameUserId, [found = std::move(found)](const impb::IMUser* user) {
    if (user != nullptr && found) found(user->imuserid(), user->friendstate());
  });
}

// The same by chat user id: the record fetched for that id, so an
// application or a removal can only reach the player asked for.
void FetchByImUserId(int64_t imUserId, std::function<void(int64_t imUserId, bool friendState)> found) {
  // The wanted id is captured as well, because the reply is compared with it.
  IMUserCtrl::RequestGetUsers(OneId(imUserId), [imUserId, found = std::move(found)](const DBEntityList<IMUserEntity>& users) {
    if (!users || !found) return;
    // Records with other ids and null ones are skipped: asked for 42 and given 41 and 42, it
    // reports 42. Returning at the first match keeps `found` to one call per reply.
    for (const Ref<IMUserEntity>& user : *users)
      if (user && user->IMUserID == imUserId) {
        found(user->IMUserID, user->friendState);
        return;
      }
  });
}

void SendFriendApply(int64_t imUserId, std::function<void()> callback) {
  // Runs when the request reports completion, not when it is sent: the tip is shown first, then
  // the caller goes on.
  auto done = [callback = std::move(callback)] {
    ShowFriendTip(kFriendApplySentText);
    if (callback) callback();
  };
  // Goes through the user companion when there is one and otherwise straight to the facade; `done`
  // is moved into just one of the two.
  GameIMChat* chat = GameIMChat::Instance();
  if (chat != nullptr && chat->IMChatUsers)
    chat->IMChatUsers->RequestAddFriend(imUserId, std::move(done));
  else
    IMSDKCenter::Instance().RequestAddFriend(imUserId, std::move(done));
}

// Does not touch the friend list itself. The friend leaves IMChatUsers when HandleEvent handles
// the remove-friend event, so a callback that reads the list may still find the friend there.
void SendFriendRemove(int64_t imUserId, std::function<void()> callback) {
  IMSDKCenter::Instance().RequestRemoveFriend(OneId(imUserId), [callback = std::move(callback)] {
    ShowFriendTip(kFriendRemovedText);
    if (callback) callback();
  });
}

}  // namespace

// Null until Start has built the user list, so callers have to test the result.
DBEntityList<IMUserEntity> GameIMChat::GetAllFriend() { return IMChatUsers ? IMChatUsers->friendList : nullptr; }

Ref<ApplicationEntity> GameIMChat::GetApplication(int64_t applicationID) {
  return IMChatApplication ? IMChatApplication->getApplication(applicationID) : nullptr;
}

// The callback gets users, not applications: the ids of the add-friend applications are collected
// and looked up through the user companion.
void GameIMChat::GetAllApplication(std::function<void(const DBEntityList<IMUserEntity>&)> callback) {
  DBEntityList<ApplicationEntity> list =
      IMChatApplication ? IMChatApplication->GetApplications(ApplicationEntity::TYPE_ADD_FIREND) : nullptr;
  if (!list || !IMChatUsers) {
    // Answers at once with null, so a caller waiting for the list is not left without a reply.
    if (callback) callback(nullptr);
    return;
  }
  auto ids = CommonLang::New<CommonLang::List<int64_t>>();
  for (const Ref<ApplicationEntity>& application : *list)
    if (application) ids->Add(application->applicationId);
  IMChatUsers->GetIMUsers(ids, std::move(callback));
}

// Compares the applicant's user id, not the application id that GetApplication takes; with several
// applications by one user the first in the list is returned.
Ref<ApplicationEntity> GameIMChat::GetApplicationByUserID(int64_t userID) {
  DBEntityList<ApplicationEntity> list =
      IMChatApplication ? IMChatApplication->GetApplications(ApplicationEntity::TYPE_ADD_FIREND) : nullptr;
  if (!list) return nullptr;
  for (const Ref<ApplicationEntity>& application : *list)
    if (application && application->GetAddFriendApplyUserId() == userID) return application;
  return nullptr;
}

void GameIMChat::RequestApplyApplication(const DBEntityList<ApplicationEntity>& applications,
                                         std::function<void()> callBack) {
  // Without the application companion nothing is sent and `callBack` does not run.
  if (IMChatApplication) IMChatApplication->RequestApplyApplication(applications, std::move(callBack));
}

void GameIMChat::RequestRefuseApplication(const DBEntityList<ApplicationEntity>& applications,
                                          std::function<void()> callBack) {
  if (IMChatApplication) IMChatApplication->RequestRefuseApplication(applications, std::move(callBack));
}

void GameIMChat::CheckFriendByGameUserId(int64_t gameUserId, std::function<void(bool)> callback) {
  // The callback runs just for a player the server finds; an unknown id gives no call at all, not
  // a call with false.
  SearchByGameUserId(gameUserId, [callback = std::move(callback)](int64_t, bool friendState) {
    if (callback) callback(friendState);
  });
}

void GameIMChat::CheckFriendByImUserId(int64_t imUserId, std::function<void(bool)> callback) {
  IMUserCtrl::RequestGetUsers(OneId(imUserId), [callback = std::move(callback)](const DBEntityList<IMUserEntity>& users) {
    // One id was asked for, so the first record is the answer; a null or empty reply leaves the
    // callback uncalled.
    if (users && users->Count() > 0 && (*users)[0] && callback) callback((*users)[0]->friendState);
  });
}

// The record is fetched before anything is sent, so an id that yields no record sends no
// application and shows no tip. The friend state is ignored: an existing friend is applied to as
// well.
void GameIMChat::AppendFriendByImUserId(int64_t imUserId, std::function<void()> callback) {
  FetchByImUserId(imUserId, [callback = std::move(callback)](int64_t found, bool) { SendFriendApply(found, callback); });
}

// The application is addressed by chat user id, so the game id is first translated by a search.
void GameIMChat::AppendFriendByGameUserId(int64_t gameUserId, std::function<void()> callback) {
  SearchByGameUserId(gameUserId,
                     [callback = std::move(callback)](int64_t found, bool) { SendFriendApply(found, callback); });
}

// Same path as AppendFriendByImUserId with a removal at its end: no matching record, no request,
// no tip and no callback.
void GameIMChat::DeleteFriendByImUserId(int64_t imUserId, std::function<void()> callback) {
  FetchByImUserId(imUserId, [callback = std::move(callback)](int64_t found, bool) { SendFriendRemove(found, callback); });
}

void GameIMChat::DeleteFriendByGameUserId(int64_t gameUserId, std::function<void()> callback) {
  SearchByGameUserId(gameUserId,
                     [callback = std::move(callback)](int64_t found, bool) { SendFriendRemove(found, callback); });
}
