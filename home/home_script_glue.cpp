/*
 * Connects empty home hooks to native handlers. Installing sets two global hooks: one turns a
 * worker list reply into records in the data store, the other gives a server home's controller its
 * create hook. From there a confirmed placement goes out as a build request, and a successful
 * reply files the building and its workers in the store before the callback hears of them. The
 * pending request holds the controller and the store only weakly, so it keeps neither alive. The
 * scene's enter hooks are separate and are set by GlueSceneHomeMap.
 */
#include "home/home_script_glue.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "account/data_main.h"
#include "config/config_tools.h"
#include "game_utils/fun.h"
#include "home/home_building_info.h"
#include "home/home_map_event.h"
#include "home/home_worker_info.h"
#include "home/player_home_data.h"
#include "home/player_home_data_fill.h"
#include "home/player_home_map.h"
#include "home/scene_home_map.h"
#include "net/error_code_logs.h"
#include "net/server_main.h"
#include "protocol/gamepb/home_state.pb.h"

namespace {

using HsgParam = IPlayerHomeProto::CreateFinishParam;

// Named types, so that uninstalling can tell the glue's hooks from others.
struct HsgWorkerReader {
  void operator()(PlayerHomeData& data, const gamepb::HomeWorkerInfoRep& reply) const {
    ReadHomeWorkerListReply(data, reply);
  }
};
struct HsgControllerGlue {
  void operator()(const std::shared_ptr<PlayerHomeMap>& map) const {
    if (map != nullptr) GlueHomeController(*map);
  }
};

// Walks the whole dictionary, so the result does not depend on its order; an empty one gives 0.
int64_t HsgHighestWorkerUid(PlayerHomeData& data) {
  int64_t uid = 0;
  data.AllWorkerDic().ForEach(
      [&uid](int64_t id, const PlayerHomeData::WorkerRef&) { uid = std::max(uid, id); });
  return uid;
}

void HsgOnCreateReply(PlayerHomeData& data, const gamepb::HomeBuildingBuildRep& rep,
                      const IPlayerHomeProto::CreateCallback& callback) {
  auto param = std::make_shared<HsgParam>();
  if (rep.code() != gamepb::ErrorCode(0)) {
    ErrorCodeLogs::Instance()->ShowErrorCodeTips(rep.code());
    if (callback) callback(param);
    return;
  }
  param->homeBuildingInfo = HomeBuildingInfo::FromServer(rep.building());
  data.AppendBuilding(param->homeBuildingInfo);
  // The reply's workers and building are wrapped in the message types FillPlayerHomeWorkers takes,
  // so a create reply is read like a worker list with a single building page.
  gamepb::HomeWorkerInfoRep workers;
  *workers.mutable_workerlist() = rep.workerlist();
  gamepb::HomeBuildingInfoS2C page;
  *page.add_buildinglist() = rep.building();
  // Read before the fill, which adds records and would raise the maximum. With a highest uid of
  // 1'000'000'000'004 and two workers made, firstUid ends in 005 and the loop below looks at 005
  // and 006.
  const int64_t firstUid = HsgHighestWorkerUid(data) + 1;
  const int32_t made = FillPlayerHomeWorkers(data, workers, {&page, 1}, firstUid);
  for (int64_t uid = firstUid; uid < firstUid + made; ++uid) {
    PlayerHomeData::WorkerRef worker = data.GetWorkerInfo(uid);
    if (worker != nullptr && worker->BindBuildingUid == rep.building().id()) {
      param->homeWorkerInfo = std::move(worker);
      break;
    }
  }
  if (callback) callback(param);
}

void HsgSendCreate(const std::weak_ptr<PlayerHomeMap>& weakMap, int32_t upgradeCid,
                   int32_t gridIndex, IPlayerHomeProto::CreateCallback callback) {
  const std::shared_ptr<PlayerHomeData> data = DataMain::playerHomeData;
  if (data == nullptr) {
    Fun::LogErr("home create request without a home data store");
    return;
  }
  gamepb::HomeBuildingBuildReq req;
  req.set_buildcfgid(upgradeCid);
  req.set_pos(gridIndex);
  std::weak_ptr<PlayerHomeData> weakData = data;
  ServerMain::Send<gamepb::HomeBuildingBuildRep>(
      req, [weakMap, weakData, callback = std::move(callback)](
               const gamepb::HomeBuildingBuildRep& rep) {
        // The callback reaches into the controller's model.
        const auto map = weakMap.lock();
        const auto store = weakData.lock();
        if (map != nullptr && store != nullptr) HsgOnCreateReply(*store, rep, callback);
        return true;
      });
}

}  // namespace

void InstallHomeScriptGlue() {
  if (!PlayerHomeData::OnWorkerListReply) PlayerHomeData::OnWorkerListReply = HsgWorkerReader{};
  if (!ConfigTools::SetHomelandHandlerPlayerHomeMap)
    ConfigTools::SetHomelandHandlerPlayerHomeMap = HsgControllerGlue{};
}

void UninstallHomeScriptGlue() {
  // target gives a pointer only when the stored callable is exactly this type, so an empty hook or
  // one set by other code is left alone.
  if (PlayerHomeData::OnWorkerListReply.target<HsgWorkerReader>() != nullptr)
    PlayerHomeData::OnWorkerListReply = nullptr;
  if (ConfigTools::SetHomelandHandlerPlayerHomeMap.Get().target<HsgControllerGlue>() != nullptr)
    ConfigTools::SetHomelandHandlerPlayerHomeMap = nullptr;
}

void ReadHomeWorkerListReply(PlayerHomeData& data, const gamepb::HomeWorkerInfoRep& reply) {
  std::vector<gamepb::HomeBuildingInfoS2C> pages;
  if (const auto& held = data.LoadingCacheS2CList()) {
    for (const PlayerHomeData::MessageRef& m : *held) {
      // Held messages may be of other types; the descriptor comparison is what makes the
      // static_cast below valid.
      if (m != nullptr && m->GetDescriptor() == gamepb::HomeBuildingInfoS2C::descriptor())
        pages.push_back(static_cast<const gamepb::HomeBuildingInfoS2C&>(*m));
    }
  }
  // The old records go first because numbering restarts at the base on each read: the third worker
  // listed gets 1'000'000'000'002 every time.
  data.AllWorkerDic().Clear();
  FillPlayerHomeWorkers(data, reply, pages, kHomeGlueWorkerUidBase);
}

bool GlueHomeController(PlayerHomeMap& map) {
  // False covers both a local home and a hook that is already there, so a second call on the same
  // controller changes nothing.
  if (map.IsLocal() || map.OnGuideConstructionBuilding) return false;
  PlayerHomeMap* self = &map;  // the hook lives in the controller
  map.OnGuideConstructionBuilding = [self](int32_t upgradeCid, int32_t gridIndex,
                                           IPlayerHomeProto::CreateCallback callback) {
    // The local home never reaches the server.
    if (self->IsLocal()) return false;
    // For a controller that no shared_ptr owns, weak_from_this is empty and the reply would be
    // dropped.
    HsgSendCreate(self->weak_from_this(), upgradeCid, gridIndex, std::move(callback));
    return true;
  };
  return true;
}

void GlueSceneHomeMap(SceneHomeMap& scene) {
  SceneHomeMap* self = &scene;  // the hooks live in the scene
  if (!scene.EnterServerMapHandler) scene.EnterServerMapHandler = [self] { self->SetSuccess(); };
  if (!scene.EnterLocalMapHandler) scene.EnterLocalMapHandler = [self] { self->SetSuccess(); };
}
