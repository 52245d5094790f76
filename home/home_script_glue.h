#pragma once

// The home script glue: native stand-ins for the three links of the home
// that the script data layer closes. Without them the server home enters
// with no production worker, a confirmed new building is never asked of
// the server, and the older home scene never finishes entering.
//
//   - The worker list reply becomes worker records (PlayerHomeData::
//     OnWorkerListReply), before the request's callback runs.
//   - A server controller's create request (its guide hook
//     OnGuideConstructionBuilding) sends HomeBuildingBuildReq; the reply
//     files the record and answers with a CreateFinishParam.
//   - SceneHomeMap's enter hooks mark the enter complete.
//
// Area exploration (RequestExploreAreaEvent) and building compose
// (RequestComposeBuildingEvent) stay unsent: the controller handles
// neither event, and the glue adds no request for them. Areas reach the
// server only through PlayerHomeData::RequestUnlockArea.
//
// The glue only fills what is empty: a hook the scripts set stays theirs,
// and uninstalling clears only what the glue set.
//
// Threading: main thread only.

#include <cstdint>

class PlayerHomeData;
class PlayerHomeMap;
class SceneHomeMap;
namespace gamepb {
class HomeWorkerInfoRep;
}

// Sets PlayerHomeData::OnWorkerListReply and
// ConfigTools::SetHomelandHandlerPlayerHomeMap (the latter glues each
// controller it is handed), each only when unset.
void InstallHomeScriptGlue();
// Clears the two hooks while they are still the glue's.
void UninstallHomeScriptGlue();

// The worker reader: the reply is the whole worker list, so it replaces
// the worker records (uids from kHomeGlueWorkerUidBase in list order, as
// the server's list names no uid). Workers are bound to buildings through
// the building pages still held for the entry replay.
void ReadHomeWorkerListReply(PlayerHomeData& data, const gamepb::HomeWorkerInfoRep& reply);

// The first uid the reader gives: far above the ids the worker registry
// hands its own units (milliseconds since start, counting up), so a worker
// never takes the id of a figure or a placeholder.
inline constexpr int64_t kHomeGlueWorkerUidBase = 1'000'000'000'000;

// Sets the controller's OnGuideConstructionBuilding to the create request
// when it is unset and the controller is a server home's; true when set.
//
// The request carries the upgrade id and the map cell and names no worker.
// On success the building record is filed (PlayerHomeData::AppendBuilding),
// the reply's workers become records after the highest uid, and the
// callback gets the record, with the first of those workers the new
// building names in homeWorkerInfo. A refused reply shows its tip and the
// callback gets a param without a record (nothing was built). A reply that
// comes after the controller or the store is gone does nothing.
bool GlueHomeController(PlayerHomeMap& map);

// Sets EnterServerMapHandler and EnterLocalMapHandler, each when unset,
// to SceneHomeMap::SetSuccess.
void GlueSceneHomeMap(SceneHomeMap& scene);
