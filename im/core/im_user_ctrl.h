#pragma once

// IMUserCtrl: the chat users the client knows. An in-memory cache sits in
// front of the user table; ids of users not known yet wait in a pending
// list until the chat thread's periodic fetch, which posts one request for
// all of them to the main thread. Also the friend operations: friend list,
// search, friend request and removal, and the server's pushes about an
// answered request and a removed friend.
//
// Threading: everything on the main thread except Update (the chat
// thread). The cache is main-thread only and holds the very objects it
// hands out, so every holder of a cached user sees its changes. The
// pending list has a lock of its own; Update takes its ids under that lock
// and sends nothing itself.
//
// Failures: a reply with a non-zero `err` goes to IMSDKCenter::InvokeErrorCode
// and nothing else runs. Reply and push handlers do nothing while the store
// is closed. Local operations pass store failures (also "not open") on to
// the caller, except that a cached user is answered without the store.

#include <cstdint>
#include <functional>
#include <vector>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "im/store/data_base.h"

class IMUserEntity;

namespace impb {
class IMUser;
class IMFriendApplyResultS2C;
class IMFriendDeleteNoticeS2C;
}  // namespace impb

class IMUserCtrl {
 public:
  using Action = std::function<void()>;
  using UsersHandler = std::function<void(const DBEntityList<IMUserEntity>&)>;
  using SearchHandler = std::function<void(const impb::IMUser*)>;

  IMUserCtrl() = delete;

  // --- local operations

  // Returns the cached user, else the stored one (then cached), else null;
  // with `queue` an unknown id is appended to the pending list unless it
  // waits there already.
  static CommonLang::Ref<IMUserEntity> GetUserEntity(int64_t imUserId, bool queue);
  // Appends `imUserId` to the pending list, also when it waits there.
  static void UpdateIMUserEntity(int64_t imUserId);
  // Writes `user` to the user table and caches it.
  static void SaveOrUpdateUser(const CommonLang::Ref<IMUserEntity>& user);
  // Writes `users` in one batch, then caches each in list order.
  static void AddUsers(const DBEntityList<IMUserEntity>& users);
  // A cached user takes `gameUserInfo` (and is written) when it differs;
  // an uncached one is looked up with queueing and `gameUserInfo` dropped.
  static void UpdateGameUserInfo(int64_t imUserId, const CommonLang::Str& gameUserInfo);
  // The stored user with that game user id; the cache is not involved.
  static CommonLang::Ref<IMUserEntity> GetUserEntityByGameUserId(int64_t gameUserId);
  static DBEntityList<IMUserEntity> GetAllFriends();
  static DBEntityList<IMUserEntity> GetAllUsers();
  // A non-empty `imUserIds` is fetched (RequestGetUsers); otherwise
  // `handler`, when given, gets null at once.
  static void GetUserEntitys(const DBIdList& imUserIds, UsersHandler handler);
  // The periodic fetch (chat thread): takes every pending id, empties the
  // list and posts one RequestGetUsers with them to the main thread.
  static void Update();
  // The server's friend state of the stored user; the table keeps none,
  // so false.
  static bool IsFriend(int64_t imUserId);
  static bool IsBlack(int64_t) { return false; }
  static DBEntityList<IMUserEntity> GetAllBlacks() { return nullptr; }
  static void RemoveFriend(int64_t) {}

  // --- requests (main thread); each reply handler runs once

  // Fetches `imUserIds` (in list order). Each fetched user is merged into
  // the record already known, which keeps its relation and flag; the list
  // is stored and cached, then given to `handler`.
  static void RequestGetUsers(const DBIdList& imUserIds, UsersHandler handler);
  // Searches by game user id; a found user is looked up with queueing,
  // then `handler` gets the reply's user (null when absent).
  static void RequestSearchFriend(int64_t gameUserId, SearchHandler handler);
  static void RequestAddFriend(int64_t imUserId, Action completion);
  // Removes the friends; each known one loses its friend bit, is saved and
  // raises EventRemoveFriend; then `completion`.
  static void RequestRemoveFriend(const DBIdList& imUserIds, Action completion);
  // Fetches the friend list: known users keep their stored profile, all
  // gain the friend bit; stored and cached, then given to `handler`. An
  // empty reply list calls nothing.
  static void RequestFriendList(UsersHandler handler);

  // --- pushes
  static void NotifyFriendApplyResult(const impb::IMFriendApplyResultS2C& push);
  static void NotifyFriendDelete(const impb::IMFriendDeleteNoticeS2C& push);

  // Empties the cache and the pending list and drops a fetch taken but not
  // sent yet (a new chat user logs in).
  static void ClearForNewUser();
  static void ResetForTests();
  // The pending ids, in order.
  static std::vector<int64_t> PendingIdsForTests();
  static bool IsCachedForTests(int64_t imUserId);
};
