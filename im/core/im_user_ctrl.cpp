/*
 * Looks chat users up in the cache, then in the store, and queues the ids found in neither. The
 * chat thread drains that queue and posts a request to the main thread; the reply is merged into
 * the known objects, stored and cached. Friend replies and pushes take the same path through
 * lookup, change and save, and then raise events. The pending list and the generation number share
 * one lock, while the cache has none.
 */
#include "im/core/im_user_ctrl.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "base/lang/list.h"
#include "game_utils/loom.h"
#include "im/core/chat_client_hooks.h"
#include "im/core/im_application_ctrl.h"
#include "im/core/im_event_manager.h"
#include "im/core/im_net.h"
#include "im/core/im_sdk_center.h"
#include "im/core/im_user_entity.h"
#include "im/store/db_manager.h"
#include "protocol/impb/chat.pb.h"

using CommonLang::Ref;
using CommonLang::Str;

namespace {

// Main thread only.
std::map<int64_t, Ref<IMUserEntity>>& UserCache() {
  static std::map<int64_t, Ref<IMUserEntity>> cache;
  return cache;
}

std::mutex gUserRequestLock;
std::vector<int64_t> gUserRequestList;  // guarded by gUserRequestLock
// Counts the chat user changes, so a fetch taken for one user is not sent
// for the next.
uint64_t gUserGeneration = 0;  // guarded by gUserRequestLock

// An entry already there is replaced, and holders of another object for that id then no longer
// share changes with the cache. That is why fetched data is merged into the known object instead
// of being cached as a new one.
void CacheUser(const Ref<IMUserEntity>& user) {
  if (user) UserCache()[user->IMUserID] = user;
}

bool UserStoreOpen() { return DBManager::GetInstance()->Connecting(); }

// True, with the code handed on, for an error reply.
bool UserReplyFailed(int32_t err) {
  if (err == 0) return false;
  IMSDKCenter::InvokeErrorCode(err);
  return true;
}

// Search and append happen under one lock, so two callers can't both find an id missing and both
// add it. With `evenIfWaiting` the search is skipped: queueing 7 while 7 waits gives 7, 7.
void QueueUserId(int64_t imUserId, bool evenIfWaiting) {
  std::lock_guard lock(gUserRequestLock);
  if (!evenIfWaiting && std::find(gUserRequestList.begin(), gUserRequestList.end(), imUserId) != gUserRequestList.end())
    return;
  gUserRequestList.push_back(imUserId);
}

// A fetched user merged into the record already known (the same cached
// object when there is one): the server's profile and game id, the local
// relation and flag.
Ref<IMUserEntity> MergeFetchedUser(const impb::IMUser& fetched) {
  // Looked up without queueing, since the data has just arrived and a queued id would be fetched
  // again. `relation`, `flag` and `loginTime` are left alone below because they are not part of
  // the reply.
  Ref<IMUserEntity> user = IMUserCtrl::GetUserEntity(fetched.imuserid(), false);
  if (!user) return IMUserEntity::Create(fetched);
  user->GameUserID = fetched.userid();
  user->GameUserInfo = Str(fetched.expanduserinfo());
  user->friendState = fetched.friendstate();
  user->applicationState = fetched.friendapplystate();
  return user;
}

// The friend bit is cleared and saved before the event is raised, so a listener that reads the
// user sees the removal. A save that throws leaves the event unraised.
void UnfriendUser(const Ref<IMUserEntity>& user) {
  user->CancelFriend();
  IMUserCtrl::SaveOrUpdateUser(user);
  IMEventManager::GetInstance().CallEvent(IMEventInfo::EventRemoveFriend::Create(user));
}

}  // namespace

Ref<IMUserEntity> IMUserCtrl::GetUserEntity(int64_t imUserId, bool queue) {
  auto& cache = UserCache();
  if (auto it = cache.find(imUserId); it != cache.end()) return it->second;
  if (auto stored = DBManager::GetInstance()->GetUserEntity(imUserId)) {
    // Caching the stored record makes later lookups return this same object.
    CacheUser(stored);
    return stored;
  }
  // The caller still gets null this time; the user turns up in a later lookup, once the fetch has
  // been answered.
  if (queue) QueueUserId(imUserId, false);
  return nullptr;
}

void IMUserCtrl::UpdateIMUserEntity(int64_t imUserId) { QueueUserId(imUserId, true); }

void IMUserCtrl::SaveOrUpdateUser(const Ref<IMUserEntity>& user) {
  if (!user) return;
  // Written before it is cached, so a write that throws adds no cache entry.
  DBManager::GetInstance()->SaveUser(user);
  CacheUser(user);
}

void IMUserCtrl::AddUsers(const DBEntityList<IMUserEntity>& users) {
  if (!users) return;
  DBManager::GetInstance()->SaveUsers(users);
  for (const auto& user : *users) CacheUser(user);
}

void IMUserCtrl::UpdateGameUserInfo(int64_t imUserId, const Str& gameUserInfo) {
  auto& cache = UserCache();
  auto it = cache.find(imUserId);
  if (it == cache.end()) {
    // The result is not needed: the call caches a stored user or queues an unknown one, so that a
    // later message can find the user cached and update the profile.
    GetUserEntity(imUserId, true);
    return;
  }
  const Ref<IMUserEntity>& user = it->second;
  // A message without its sender's profile tells nothing about it; it must
  // not wipe the one the user record keeps.
  if (gameUserInfo.IsNullOrEmpty() || user->GameUserInfo == gameUserInfo) return;
  user->GameUserInfo = gameUserInfo;
  DBManager::GetInstance()->SaveUser(user);
}

Ref<IMUserEntity> IMUserCtrl::GetUserEntityByGameUserId(int64_t gameUserId) {
  return DBManager::GetInstance()->GetUserEntityByGameUserId(gameUserId);
}

DBEntityList<IMUserEntity> IMUserCtrl::GetAllFriends() { return DBManager::GetInstance()->GetFriends(); }

DBEntityList<IMUserEntity> IMUserCtrl::GetAllUsers() { return DBManager::GetInstance()->getAllUsers(); }

void IMUserCtrl::GetUserEntitys(const DBIdList& imUserIds, UsersHandler handler) {
  if (imUserIds && imUserIds->Count() > 0) {
    RequestGetUsers(imUserIds, std::move(handler));
    return;
  }
  if (handler) handler(nullptr);
}

void IMUserCtrl::Update() {
  std::vector<int64_t> ids;
  uint64_t generation = 0;
  {
    // The swap takes the ids and empties the list in one step, so an id queued after it waits for
    // the next fetch. The generation is read under the same lock, which ties it to exactly these
    // ids.
    std::lock_guard lock(gUserRequestLock);
    if (gUserRequestList.empty()) return;
    ids.swap(gUserRequestList);
    generation = gUserGeneration;
  }
  // Every chat request leaves from the main thread, so replies, which pair
  // with handlers by type only, meet their handlers in send order.
  auto list = CommonLang::New<CommonLang::List<int64_t>>();
  for (int64_t id : ids) list->Add(id);
  Loom::QueueOnMainThread([list, generation] {
    {
      std::lock_guard lock(gUserRequestLock);
      // Ids taken at generation 3 are dropped here if ClearForNewUser has raised it to 4 in the
      // meantime. The lock ends with this block, so the request is sent without holding it.
      if (generation != gUserGeneration) return;
    }
    RequestGetUsers(list, nullptr);
  });
}

bool IMUserCtrl::IsFriend(int64_t imUserId) {
  auto stored = DBManager::GetInstance()->GetUserEntity(imUserId);
  return stored && stored->friendState;
}

void IMUserCtrl::RequestGetUsers(const DBIdList& imUserIds, UsersHandler handler) {
  impb::IMGetUserReq request;
  if (imUserIds)
    for (int64_t id : *imUserIds) request.add_imuseridlist(id);
  IMNet::SendBySocket<impb::IMGetUserRep>(request, [handler = std::move(handler)](const impb::IMGetUserRep& rep) {
    // The store is checked when the reply arrives, not when the request leaves, because it may
    // have been closed in between.
    if (UserReplyFailed(rep.err()) || !UserStoreOpen()) return true;
    auto users = CommonLang::New<CommonLang::List<Ref<IMUserEntity>>>();
    // Known users are changed in place here, so holders of a cached user see the new profile even
    // before AddUsers writes it.
    for (const impb::IMUser& user : rep.imuserlist()) users->Add(MergeFetchedUser(user));
    AddUsers(users);
    if (handler) handler(users);
    return true;
  });
}

void IMUserCtrl::RequestSearchFriend(int64_t gameUserId, SearchHandler handler) {
  impb::IMSearchFriendReq request;
  request.set_userid(gameUserId);
  IMNet::SendBySocket<impb::IMSearchFriendRep>(request, [handler = std::move(handler)](const impb::IMSearchFriendRep& rep) {
    if (UserReplyFailed(rep.err())) return true;
    const impb::IMUser* user = rep.has_imuser() ? &rep.imuser() : nullptr;
    // Called for its side effect only: a stored user gets cached and an unknown one is queued for
    // the periodic fetch.
    if (user != nullptr && UserStoreOpen()) GetUserEntity(user->imuserid(), true);
    // The pointer leads into the reply message and is valid no longer than it, so a handler must
    // copy what it wants to keep.
    if (handler) handler(user);
    return true;
  });
}

void IMUserCtrl::RequestAddFriend(int64_t imUserId, Action completion) {
  impb::IMFriendApplyReq request;
  request.set_imuserid(imUserId);
  // Nothing is stored: the friendship starts when the other side accepts.
  IMNet::SendBySocket<impb::IMFriendApplyRep>(request, [completion = std::move(completion)](const impb::IMFriendApplyRep& rep) {
    if (UserReplyFailed(rep.err())) return true;
    if (completion) completion();
    return true;
  });
}

void IMUserCtrl::RequestRemoveFriend(const DBIdList& imUserIds, Action completion) {
  impb::IMFriendDeleteReq request;
  // The reply is read only for its error code, so the ids are kept with the handler to know whom
  // to unfriend.
  std::vector<int64_t> ids;
  if (imUserIds)
    for (int64_t id : *imUserIds) {
      request.add_friendimid(id);
      ids.push_back(id);
    }
  IMNet::SendBySocket<impb::IMFriendDeleteRep>(
      request, [ids = std::move(ids), completion = std::move(completion)](const impb::IMFriendDeleteRep& rep) {
        if (UserReplyFailed(rep.err()) || !UserStoreOpen()) return true;
        // An id found neither in the cache nor in the store is queued and raises no event;
        // `completion` runs all the same.
        for (int64_t id : ids)
          if (auto user = GetUserEntity(id, true)) UnfriendUser(user);
        if (completion) completion();
        return true;
      });
}

void IMUserCtrl::RequestFriendList(UsersHandler handler) {
  IMNet::SendBySocket<impb::IMFriendListRep>(impb::IMFriendListReq(), [handler = std::move(handler)](const impb::IMFriendListRep& rep) {
    // The wire cannot tell an absent list from an empty one: both call nothing.
    if (UserReplyFailed(rep.err()) || rep.userlist_size() == 0 || !UserStoreOpen()) return true;
    auto friends = CommonLang::New<CommonLang::List<Ref<IMUserEntity>>>();
    for (const impb::IMUser& user : rep.userlist()) {
      // No queueing here either: the reply itself carries enough to create an unknown user.
      Ref<IMUserEntity> known = GetUserEntity(user.imuserid(), false);
      if (!known) known = IMUserEntity::Create(user);
      if (!known->isFriend()) known->SetFriend();
      friends->Add(known);
    }
    AddUsers(friends);
    if (handler) handler(friends);
    return true;
  });
}

void IMUserCtrl::NotifyFriendApplyResult(const impb::IMFriendApplyResultS2C& push) {
  if (!UserStoreOpen()) return;
  // Any other answer type skips this block and only has its application deleted below.
  if (push.applytype() == impb::ApplyType_Apply) {
    Ref<IMUserEntity> user = GetUserEntity(push.selfimid(), false);
    if (!user) return;  // the application stays too
    // The bit is set and saved before the hook and the event, so both are handed a user who
    // already counts as a friend.
    user->SetFriend();
    SaveOrUpdateUser(user);
    ChatClientHooks::Current().AddFriend(user);
    IMEventManager::GetInstance().CallEvent(IMEventInfo::EventAddNewFriend::Create(user));
  }
  if (auto application = ChatClientHooks::Current().GetApplication(push.selfimid()))
    IMApplicationCtrl::DeleteAppliction(application);
}

void IMUserCtrl::NotifyFriendDelete(const impb::IMFriendDeleteNoticeS2C& push) {
  if (!UserStoreOpen()) return;
  // A notice about an unknown user is dropped without queueing the id, as there is no friend bit
  // to clear.
  if (auto user = GetUserEntity(push.imuserid(), false)) UnfriendUser(user);
}

void IMUserCtrl::ClearForNewUser() {
  UserCache().clear();
  // List and generation change under one lock. Update therefore takes either the old ids with the
  // old number, which the posted task then drops if it has not sent them yet, or finds the list
  // empty.
  std::lock_guard lock(gUserRequestLock);
  gUserRequestList.clear();
  ++gUserGeneration;
}

void IMUserCtrl::ResetForTests() { ClearForNewUser(); }

std::vector<int64_t> IMUserCtrl::PendingIdsForTests() {
  std::lock_guard lock(gUserRequestLock);
  return gUserRequestList;
}

bool IMUserCtrl::IsCachedForTests(int64_t imUserId) { return UserCache().count(imUserId) != 0; }
