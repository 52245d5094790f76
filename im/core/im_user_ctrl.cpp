#include "im/core/im_user_ctrl.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "im/core/im_user_entity.h"
#include "im/store/db_manager.h"

using CommonLang::Ref;
using CommonLang::Str;

namespace {

// Main thread only.
std::map<int64_t, Ref<IMUserEntity>>& CacheList() {
  static std::map<int64_t, Ref<IMUserEntity>> cache;
  return cache;
}

std::mutex gRequestLock;
std::vector<int64_t> gRequestList;  // guarded by gRequestLock

void Cache(const Ref<IMUserEntity>& user) {
  if (user) CacheList()[user->IMUserID] = user;
}

void Queue(int64_t imUserId, bool evenIfWaiting) {
  std::lock_guard lock(gRequestLock);
  if (!evenIfWaiting && std::find(gRequestList.begin(), gRequestList.end(), imUserId) != gRequestList.end())
    return;
  gRequestList.push_back(imUserId);
}

}  // namespace

Ref<IMUserEntity> IMUserCtrl::GetUserEntity(int64_t imUserId, bool queue) {
  auto& cache = CacheList();
  if (auto it = cache.find(imUserId); it != cache.end()) return it->second;
  if (auto stored = DBManager::GetInstance()->GetUserEntity(imUserId)) {
    Cache(stored);
    return stored;
  }
  if (queue) Queue(imUserId, false);
  return nullptr;
}

void IMUserCtrl::UpdateIMUserEntity(int64_t imUserId) { Queue(imUserId, true); }

void IMUserCtrl::SaveOrUpdateUser(const Ref<IMUserEntity>& user) {
  if (!user) return;
  DBManager::GetInstance()->SaveUser(user);
  Cache(user);
}

void IMUserCtrl::AddUsers(const DBEntityList<IMUserEntity>& users) {
  if (!users) return;
  DBManager::GetInstance()->SaveUsers(users);
  for (const auto& user : *users) Cache(user);
}

void IMUserCtrl::UpdateGameUserInfo(int64_t imUserId, const Str& gameUserInfo) {
  auto& cache = CacheList();
  auto it = cache.find(imUserId);
  if (it == cache.end()) {
    GetUserEntity(imUserId, true);
    return;
  }
  const Ref<IMUserEntity>& user = it->second;
  if (user->GameUserInfo == gameUserInfo) return;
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
  {
    std::lock_guard lock(gRequestLock);
    if (gRequestList.empty()) return;
    ids.swap(gRequestList);
  }
  (void)ids;  // sent once the game connection is reachable from here
}

bool IMUserCtrl::IsFriend(int64_t imUserId) {
  auto stored = DBManager::GetInstance()->GetUserEntity(imUserId);
  return stored && stored->friendState;
}

void IMUserCtrl::RequestGetUsers(const DBIdList&, UsersHandler) {}

void IMUserCtrl::RequestSearchFriend(int64_t, SearchHandler) {}

void IMUserCtrl::RequestAddFriend(int64_t, Action) {}

void IMUserCtrl::RequestRemoveFriend(const DBIdList&, Action) {}

void IMUserCtrl::RequestFriendList(UsersHandler) {}

void IMUserCtrl::NotifyFriendApplyResult(const impb::IMFriendApplyResultS2C&) {}

void IMUserCtrl::NotifyFriendDelete(const impb::IMFriendDeleteNoticeS2C&) {}

void IMUserCtrl::ClearForNewUser() {
  CacheList().clear();
  std::lock_guard lock(gRequestLock);
  gRequestList.clear();
}

void IMUserCtrl::ResetForTests() { ClearForNewUser(); }

std::vector<int64_t> IMUserCtrl::PendingIdsForTests() {
  std::lock_guard lock(gRequestLock);
  return gRequestList;
}

bool IMUserCtrl::IsCachedForTests(int64_t imUserId) { return CacheList().count(imUserId) != 0; }
