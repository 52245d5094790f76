// GameAccount: the notice board, filled from the directory server or from
// the game server's records.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account/game_account.h"
#include "account/server_data.h"
#include "frame/coroutine_mgr.h"
#include "game_utils/fun.h"
#include "platform/engine/routine.h"
#include "protocol/dirpb/directory.pb.h"
#include "protocol/gamepb/activity_gm_announce.pb.h"

namespace {

using Platform::Engine::NextFrame;
using Platform::Engine::Routine;

// Marks the running request in CoroutineMgr; the same key guards the start and ends the routine,
// so both places must use this constant.
constexpr const char* kGnRoutineKey = "RequestGameNoticeASync";
constexpr const char* kGnPostKey = "GameNotice";
constexpr int kGnPerFrame = 5;

// Both announce records carry the same eight fields.
template <class TInfo>
GameNoticeDataPtr GnCreate(const TInfo& info) {
  // The fields are copied out, so the notice does not depend on the reply message staying alive.
  auto data = std::make_shared<GameNoticeData>();
  data->id = info.id();
  data->pubTime = info.pubtime();
  data->createTime = info.createtime();
  data->isRead = info.isread();
  data->sort = info.sort();
  data->text = info.text();
  data->title = info.title();
  data->img = info.img();
  return data;
}

// A linear search that skips null entries, as the public list may hold some.
bool GnHas(int64_t id) {
  return std::any_of(GameAccount::AllGameNotices.begin(), GameAccount::AllGameNotices.end(),
                     [id](const GameNoticeDataPtr& n) { return n != nullptr && n->id == id; });
}

// The two lists are cleared together, or unread ids would refer to notices that are gone.
void GnClear() {
  GameAccount::AllGameNotices.clear();
  GameAccount::UnReadGameNoticeIds.clear();
}

// Keeps the unread list in step with the board. The id is read before the move, after which data
// is null. It does not check for duplicates; callers that need this ask GnHas first.
void GnAppend(GameNoticeDataPtr data) {
  if (!data->isRead) GameAccount::UnReadGameNoticeIds.push_back(data->id);
  GameAccount::AllGameNotices.push_back(std::move(data));
}

// Replaces the board in one go and leaves it unsorted; the caller sorts afterwards.
void GnFill(const dirpb::AnnounceListRep& rep) {
  GnClear();
  for (const dirpb::AnnounceInfo& info : rep.list()) GnAppend(GnCreate(info));
}

dirpb::AnnounceListReq GnRequest(int32_t channelType, const std::string& platformUid) {
  dirpb::AnnounceListReq req;
  req.set_platformtype(channelType);
  req.set_platformuid(platformUid);
  return req;
}

// Called by the routine itself as its last act, which frees the key for the next request.
void GnStopKey() {
  if (CoroutineMgr* manager = CoroutineMgr::Instance()) manager->StopKeyCor(kGnRoutineKey);
}

// Shared between the routine and its two reply handlers, so a late reply still has somewhere to
// write if the routine has been stopped. A null rep with netError false means still waiting.
struct GnHolder {
  std::shared_ptr<dirpb::AnnounceListRep> rep;
  bool netError = false;
};

// Waits frame by frame for the reply, then fills the board in small portions. The strings and
// callbacks are taken by value because the routine outlives the call that started it.
Routine ReqGameNoticesASync(int32_t channelType, std::string platformUid, GameAccount::Action callback,
                            GameAccount::Action errorCallback) {
  auto holder = std::make_shared<GnHolder>();
  DataCenter::ServerData::Instance().RequestLoginAddress<dirpb::AnnounceListRep>(
      kGnPostKey, GnRequest(channelType, platformUid), "dirpb",
      [holder](const dirpb::AnnounceListRep& rep) { holder->rep = std::make_shared<dirpb::AnnounceListRep>(rep); },
      [holder] { holder->netError = true; });
  bool firstStep = true;
  // Left only with a good reply. A network error or a refused reply enters the branch below, where
  // the old board is still intact.
  while (holder->rep == nullptr || holder->rep->err() != dirpb::NoError) {
    if (holder->netError || holder->rep != nullptr) {
      if (errorCallback) errorCallback();
      // A key stopped in the routine's first step would stay held, and no
      // later request could start.
      if (firstStep) co_await NextFrame{};
      GnStopKey();
      co_return;
    }
    co_await NextFrame{};
    firstStep = false;
  }
  // Cleared only now, so the previous notices stay visible while the request is under way.
  GnClear();
  int added = 0;
  for (const dirpb::AnnounceInfo& info : holder->rep->list()) {
    GnAppend(GnCreate(info));
    // Spreads the work over frames: with 12 notices it pauses after the 5th and the 10th. Anyone
    // reading the board meanwhile sees it partly filled and unsorted, so wait for the callback.
    if (++added % kGnPerFrame == 0) co_await NextFrame{};
  }
  co_await NextFrame{};
  GameAccount::SortGameNotices();
  co_await NextFrame{};
  if (callback) callback();
  co_await NextFrame{};
  GnStopKey();
}

}  // namespace

// Starts at most one request at a time. While one is running a further call is dropped, and
// neither of its callbacks is run.
void GameAccount::RequestGameNoticeASync(int32_t channelType, const std::string& platformUid, Action callback,
                                         Action errorCallback) {
  CoroutineMgr* manager = CoroutineMgr::Instance();
  if (manager == nullptr) {
    Fun::LogErr("RequestGameNoticeASync: no CoroutineMgr");
    return;
  }
  if (manager->HasKey(kGnRoutineKey)) return;
  manager->StarCor(kGnRoutineKey,
                   ReqGameNoticesASync(channelType, platformUid, std::move(callback), std::move(errorCallback)));
}

// Does the same within the reply handler, without a routine or the key guard: board and order are
// complete in one step when the callback runs. A refused reply keeps the old board.
void GameAccount::ReqGameNotices(int32_t channelType, const std::string& platformUid, Action callback,
                                 Action errorCallback) {
  DataCenter::ServerData::Instance().RequestLoginAddress<dirpb::AnnounceListRep>(
      kGnPostKey, GnRequest(channelType, platformUid), "dirpb",
      [callback, errorCallback](const dirpb::AnnounceListRep& rep) {
        if (rep.err() != dirpb::NoError) {
          if (errorCallback) errorCallback();
          return;
        }
        GnFill(rep);
        SortGameNotices();
        if (callback) callback();
      },
      [errorCallback] {
        if (errorCallback) errorCallback();
      });
}

// Replaces the board with the given records. Null pointers are skipped, and of several records
// with the same id the first one wins.
void GameAccount::AddGameNotices(const std::vector<const gamepb::AnnounceInfo*>& announceInfos) {
  GnClear();
  for (const gamepb::AnnounceInfo* info : announceInfos) {
    if (info == nullptr || GnHas(info->id())) continue;
    GnAppend(CreateGameNoticeData(*info));
  }
  SortGameNotices();
}

// A notice whose id is already on the board is not updated; the existing entry stays.
void GameAccount::AddGameNotice(const gamepb::AnnounceInfo* announceInfo) {
  if (announceInfo == nullptr) return;
  if (!GnHas(announceInfo->id())) GnAppend(CreateGameNoticeData(*announceInfo));
  SortGameNotices();
}

// Marks every notice with this id and takes one matching id off the unread list for each. An
// unknown id changes nothing.
void GameAccount::ReadGameNotice(int64_t uid) {
  for (const GameNoticeDataPtr& notice : AllGameNotices) {
    if (notice == nullptr || notice->id != uid) continue;
    notice->isRead = true;
    const auto it = std::find(UnReadGameNoticeIds.begin(), UnReadGameNoticeIds.end(), uid);
    if (it != UnReadGameNoticeIds.end()) UnReadGameNoticeIds.erase(it);
  }
}

void GameAccount::RemoveGameNotice(int64_t uid) {
  // Searches from the back and removes one entry at most. A reverse iterator's base() lies one
  // past its element, so std::next(it).base() is the element itself: for the last of three, base()
  // is the end and next gives index 2. The loop must stop there, as the erase invalidates the
  // iterators.
  for (auto it = AllGameNotices.rbegin(); it != AllGameNotices.rend(); ++it) {
    if (*it != nullptr && (*it)->id == uid) {
      AllGameNotices.erase(std::next(it).base());
      break;
    }
  }
  SortGameNotices();
}

// Lower sort values come first, then the earlier pubTime; full ties keep their order because the
// sort is stable. Null entries go to the end, and two nulls compare as equal, as a valid ordering
// requires.
void GameAccount::SortGameNotices() {
  std::stable_sort(AllGameNotices.begin(), AllGameNotices.end(),
                   [](const GameNoticeDataPtr& a, const GameNoticeDataPtr& b) {
                     if (a == nullptr || b == nullptr) return a != nullptr && b == nullptr;
                     if (a->sort != b->sort) return a->sort < b->sort;
                     return a->pubTime < b->pubTime;
                   });
}

GameNoticeDataPtr GameAccount::CreateGameNoticeData(const gamepb::AnnounceInfo& info) { return GnCreate(info); }
