/*
 * Holds the friend list and passes user look-ups and friend requests on to the chat facade.
 * AddFriend and RemoveFriend edit the list locally and match by IMUserID, while a reply to
 * RequestAllFriends swaps in a different list object. Waits in callbackList are separate from
 * requests and are served through NotifyUsersInfo.
 */
#include "chat/client/chat_users.h"

#include <utility>

#include "base/lang/list.h"
#include "im/core/im_sdk_center.h"
#include "im/core/im_user_entity.h"

using CommonLang::Ref;

ChatUsers::ChatUsers() : friendList(CommonLang::New<CommonLang::List<Ref<IMUserEntity>>>()) {}

void ChatUsers::Clear() {
  callbackList.clear();
  friendList->Clear();
}

Ref<IMUserEntity> ChatUsers::GetIMUser(int64_t imUserId, bool isAppendRequests) {
  return IMSDKCenter::Instance().GetIMUser(imUserId, isAppendRequests);
}

void ChatUsers::GetIMUsers(const DBIdList& imUserIds, UsersCallback callback) {
  IMSDKCenter::Instance().GetIMUsers(imUserIds, std::move(callback));
}

void ChatUsers::GetIMUser(int64_t imUserId, UserCallback callback) {
  auto ids = CommonLang::New<CommonLang::List<int64_t>>();
  ids->Add(imUserId);
  GetIMUsers(ids, [imUserId, callback = std::move(callback)](const DBEntityList<IMUserEntity>& users) {
    if (!users || !callback) return;
    // Returns at the first match, so a reply that lists the user twice still runs the callback
    // once.
    for (const Ref<IMUserEntity>& user : *users)
      if (user && user->IMUserID == imUserId) {
        callback(user);
        return;
      }
  });
}

void ChatUsers::NotifyUsersInfo(const DBEntityList<IMUserEntity>& users) {
  if (!users) return;
  for (const Ref<IMUserEntity>& user : *users) {
    if (!user) continue;
    auto waiting = callbackList.find(user->IMUserID);
    if (waiting == callbackList.end()) continue;
    // Taken out first: a callback may register a new wait for the same id.
    std::vector<UserCallback> callbacks = std::move(waiting->second);
    callbackList.erase(waiting);
    for (const UserCallback& callback : callbacks)
      if (callback) callback(user);
  }
}

int32_t ChatUsers::IndexOfFriends(int64_t imUserId) const {
  // friendList is a public field and may have been set to null; AddFriend then gets -1 here and
  // creates a new list.
  if (!friendList) return -1;
  for (int32_t i = 0; i < friendList->Count(); ++i)
    if ((*friendList)[i] && (*friendList)[i]->IMUserID == imUserId) return i;
  return -1;
}

void ChatUsers::AddFriend(const Ref<IMUserEntity>& user) {
  if (!user || IndexOfFriends(user->IMUserID) >= 0) return;
  if (!friendList) friendList = CommonLang::New<CommonLang::List<Ref<IMUserEntity>>>();
  friendList->Add(user);
}

void ChatUsers::RemoveFriend(const Ref<IMUserEntity>& user) {
  if (!user) return;
  const int32_t index = IndexOfFriends(user->IMUserID);
  if (index >= 0) friendList->RemoveAt(index);
}

void ChatUsers::CheckFirendRelation(int64_t imUserId, RelationCallback callBack) {
  Ref<IMUserEntity> user = GetIMUser(imUserId, true);
  if (user && callBack) callBack(user->isFriend());
}

void ChatUsers::RequestAllFriends() {
  std::weak_ptr<int> alive = mAlive;
  IMSDKCenter::Instance().RequestAllFriends([this, alive](const DBEntityList<IMUserEntity>& friends) {
    // The token is tested before the member is touched, since `this` may be gone by then. A null
    // reply keeps the present list.
    if (friends && !alive.expired()) friendList = friends;
  });
}

void ChatUsers::RequestAddFriend(int64_t imUserId, Action callback) {
  IMSDKCenter::Instance().RequestAddFriend(imUserId, std::move(callback));
}

void ChatUsers::RequestRemoveFriend(const DBIdList& userIdList, Action callBack) {
  // Success does not change friendList here; the entries stay until RemoveFriend or a new
  // friend-list reply takes them out.
  IMSDKCenter::Instance().RequestRemoveFriend(userIdList, std::move(callBack));
}
