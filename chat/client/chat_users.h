#pragma once

// ChatUsers: the player's friend list and the user look-ups of the chat
// client. The friend list holds at most one entry per chat user id and is
// replaced whole by each friend-list reply; the look-ups go to the chat
// core (cache, store, then the chat server).
//
// Threading: main thread only. Requests call back once, on success only;
// a server error goes to the facade's error hook and changes nothing.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "base/lang/object.h"
#include "im/store/data_base.h"

class IMUserEntity;

class ChatUsers {
 public:
  using Action = std::function<void()>;
  using UserCallback = std::function<void(const CommonLang::Ref<IMUserEntity>&)>;
  using UsersCallback = std::function<void(const DBEntityList<IMUserEntity>&)>;
  using RelationCallback = std::function<void(bool)>;

  ChatUsers();
  ChatUsers(const ChatUsers&) = delete;
  ChatUsers& operator=(const ChatUsers&) = delete;

  // Empties `callbackList` and `friendList`.
  void Clear();
  // The user the chat core knows (cache, then store), else null; with
  // `isAppendRequests` an unknown id joins the core's pending fetch list.
  CommonLang::Ref<IMUserEntity> GetIMUser(int64_t imUserId, bool isAppendRequests);
  // Fetches the users from the chat server; `callback` gets them in the
  // reply's order. An empty or null id list calls back at once with null.
  void GetIMUsers(const DBIdList& imUserIds, UsersCallback callback);
  // Fetches one user; `callback` runs only when the reply holds that id.
  void GetIMUser(int64_t imUserId, UserCallback callback);
  // Serves and drops the callbacks waiting for each listed user.
  void NotifyUsersInfo(const DBEntityList<IMUserEntity>& users);
  // Position of the friend with that chat user id, or -1.
  int32_t IndexOfFriends(int64_t imUserId) const;
  // Appends `user` unless a friend with its chat user id is listed.
  void AddFriend(const CommonLang::Ref<IMUserEntity>& user);
  // Removes the friend with the chat user id of `user`, if listed.
  void RemoveFriend(const CommonLang::Ref<IMUserEntity>& user);
  // Calls `callBack` with the known user's friend bit; an unknown user is
  // queued for fetching and `callBack` is not called.
  void CheckFirendRelation(int64_t imUserId, RelationCallback callBack);
  // Requests the friend list; the reply's list replaces `friendList`.
  void RequestAllFriends();
  // Sends a friend application to `imUserId`; `callback` on success.
  void RequestAddFriend(int64_t imUserId, Action callback);
  // Removes the friends; `callBack` on success.
  void RequestRemoveFriend(const DBIdList& userIdList, Action callBack);

  DBEntityList<IMUserEntity> friendList;
  std::map<int64_t, std::vector<UserCallback>> callbackList;
  // Kept for waits on several users; nothing fills it yet.
  std::map<std::vector<int64_t>, UsersCallback> callbackMore;

 private:
  // Replies that come after this object is gone find the token expired.
  std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};
