// The layer's queries, client requests and terrain.

#include <utility>

#include "base/lang/numeric.h"
#include "base/log/logger_factory.h"
#include "base/math/c_math.h"
#include "zone/data/item_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/editor/terrain_data.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/system_messages.h"
#include "zone/space/zone_map_node.h"
#include "zone_client/layer/zone_flag.h"
#include "zone_client/layer/zone_layer.h"

namespace CommonAIClient {

using CommonAI::Zone::SkillTemplate;
using CommonLang::Ref;
namespace Zone = CommonAI::Zone;
namespace Helper = CommonAI::Zone::Helper;

namespace {

// Asked for when needed: request callbacks fail rarely.
Ref<CommonLang::Logger> RequestLog() { return CommonLang::LoggerFactory::GetLogger("ZoneLayer.Request"); }

// Used for the sum of two radii, so distances can be compared without a square root.
float Square(float v) { return v * v; }

}  // namespace

// ---- touch tests ----

bool ZoneLayer::TouchObject2(const ZoneObject& s, const ZoneObject& d) const {
  // An object does not touch itself; identity is the address, not the ID.
  if (&s == &d) return false;
  const float dx = s.X() - d.X();
  const float dy = s.Y() - d.Y();
  // Circles that only meet at the edge count as touching: radii 1 and 2 with centres 3 apart give
  // 9 <= 9.
  return dx * dx + dy * dy <= Square(s.RadiusSize() + d.RadiusSize());
}

// Tests s as if it stood at (sx, sy) with its own radius, so a move can be tried before the
// position changes.
bool ZoneLayer::TryTouchObject2(const ZoneObject& s, float sx, float sy, const ZoneObject& d) const {
  if (&s == &d) return false;
  const float dx = sx - d.X();
  const float dy = sy - d.Y();
  return dx * dx + dy * dy <= Square(s.RadiusSize() + d.RadiusSize());
}

// Answers the first unit that passes, not the closest; cancel then asks the search to stop. The
// near search picks candidates by src.BodySize(), while TouchObject2 decides by both radii. Null
// means no contact.
ZoneUnit* ZoneLayer::TouchUnit(const ZoneUnit& src) const {
  ZoneUnit* found = nullptr;
  ForEachNearObjects<ZoneUnit>(src.X(), src.Y(), src.BodySize(), [&](ZoneUnit& u, bool& cancel) {
    if (&u != &src && u.TouchObj() && TouchObject2(src, u)) {
      found = &u;
      cancel = true;
    }
  });
  return found;
}

// Filters by IsStaticBlockable() where TouchUnit filters by TouchObj(); the two are independent,
// so one unit may count for both.
ZoneUnit* ZoneLayer::TouchBuilding(const ZoneUnit& src) const {
  ZoneUnit* found = nullptr;
  ForEachNearObjects<ZoneUnit>(src.X(), src.Y(), src.BodySize(), [&](ZoneUnit& u, bool& cancel) {
    if (&u != &src && u.IsStaticBlockable() && TouchObject2(src, u)) {
      found = &u;
      cancel = true;
    }
  });
  return found;
}

// Search centre and circle test both use (x, y); the position src holds now plays no part.
ZoneUnit* ZoneLayer::TryTouchUnit(const ZoneUnit& src, float x, float y) const {
  ZoneUnit* found = nullptr;
  ForEachNearObjects<ZoneUnit>(x, y, src.BodySize(), [&](ZoneUnit& u, bool& cancel) {
    if (&u != &src && u.TouchObj() && TryTouchObject2(src, x, y, u)) {
      found = &u;
      cancel = true;
    }
  });
  return found;
}

ZoneUnit* ZoneLayer::TryTouchBuilding(const ZoneUnit& src, float x, float y) const {
  ZoneUnit* found = nullptr;
  ForEachNearObjects<ZoneUnit>(x, y, src.BodySize(), [&](ZoneUnit& u, bool& cancel) {
    if (&u != &src && u.IsStaticBlockable() && TryTouchObject2(src, x, y, u)) {
      found = &u;
      cancel = true;
    }
  });
  return found;
}

bool ZoneLayer::TouchMap(const ZoneObject& u) const { return TryTouchMap(u, u.X(), u.Y()); }

// Only the cell under the point is tested; the object, and so its radius, plays no part.
bool ZoneLayer::TryTouchMap(const ZoneObject&, float x, float y) const {
  // Without terrain nothing blocks.
  if (path_finder == nullptr || path_terrain_data == nullptr) return false;
  const Ref<Zone::ZoneInfo>& grid = path_terrain_data->Data();
  if (grid == nullptr) return false;
  // World units become cell indexes: x = 35.7 truncates to 35, and with cells 8 wide 35 / 8 gives
  // column 4.
  const int32_t bx = CommonLang::DivNoTrap(CommonLang::TruncToS32(x), grid->GridCellW());
  const int32_t by = CommonLang::DivNoTrap(CommonLang::TruncToS32(y), grid->GridCellH());
  return path_finder->TouchMapBlock(bx, by);
}

// ---- targeting ----

bool ZoneLayer::IsAttackable(const ZoneUnit& src, const ZoneUnit& target, SkillTemplate::CastTarget expectTarget) const {
  // An inactive target fails for every expectation, Self and EveryOne included.
  if (!target.IsActive()) return false;
  const bool same = &src == &target;
  const bool sameForce = src.Force() == target.Force();
  switch (expectTarget) {
    case SkillTemplate::CastTarget::Enemy:
      // No test for self is needed: a unit shares its own force, so it cannot be its own enemy.
      return !sameForce;
    case SkillTemplate::CastTarget::Alias:
    case SkillTemplate::CastTarget::AlliesExcludeSelf:
      return !same && sameForce;
    case SkillTemplate::CastTarget::Self:
      return same;
    case SkillTemplate::CastTarget::PetForMaster:
      // The pet must be src, not the target; a src without Info() simply fails.
      return !same && src.Info() != nullptr && src.Info()->IsPet() && sameForce;
    case SkillTemplate::CastTarget::EveryOne:
      return true;
    case SkillTemplate::CastTarget::AlliesIncludeSelf:
      return sameForce;
    case SkillTemplate::CastTarget::EveryOneExcludeSelf:
      return !same;
    default:
      return false;  // NA, SceneValidArea and anything unknown
  }
}

ZoneUnit* ZoneLayer::GetNearTarget(const ZoneUnit& owner, float range, SkillTemplate::CastTarget expect) const {
  // The filter does not leave owner out by itself: with Self, AlliesIncludeSelf or EveryOne an
  // active owner passes it.
  return GetNearUnit<ZoneUnit>(owner.X(), owner.Y(), range,
                               [&](ZoneUnit& u) { return IsAttackable(owner, u, expect); });
}

bool ZoneLayer::IsPickableItem(const ZoneUnit& owner, const ZoneItem& item, bool no_touch) const {
  // The item must carry its template, since Info() is dereferenced before any test.
  const Zone::ItemTemplate& info = *item.Info();
  if (!no_touch) {
    // The template's size goes first; the live BodySize() serves only an owner without Info().
    const float ownerSize = owner.Info() != nullptr ? owner.Info()->BodySize : owner.BodySize();
    if (!CommonLang::CMath::intersectRound(item.X(), item.Y(), info.BodySize, owner.X(), owner.Y(), ownerSize))
      return false;
  }
  // Pickable outranks DropForAll, and force matters only for an item that is not dropped for all.
  if (!info.Pickable) return false;
  if (info.DropForAll) return true;
  return item.Force() == owner.Force();
}

ZoneItem* ZoneLayer::GetNearPickableItem(const ZoneUnit& owner) const {
  ZoneItem* found = nullptr;
  // Passing false for no_touch demands contact with the owner; the first item that qualifies ends
  // the search, whatever its distance.
  ForEachNearObjects<ZoneItem>(owner.X(), owner.Y(), [&](ZoneItem& item, bool& cancel) {
    if (IsPickableItem(owner, item, false)) {
      found = &item;
      cancel = true;
    }
  });
  return found;
}

std::vector<ZoneUnit*> ZoneLayer::GetSkillAttackableUnits(const ZoneUnit& src, const SkillTemplate& skill) const {
  std::vector<ZoneUnit*> list;
  GetSkillAttackableUnits(src, skill, list);
  return list;
}

// Appends to list without clearing it, so a caller that reuses a vector must empty it first unless
// it wants the results gathered.
void ZoneLayer::GetSkillAttackableUnits(const ZoneUnit& src, const SkillTemplate& skill,
                                        std::vector<ZoneUnit*>& list) const {
  const float range = src.GetSkillAttackRange(skill);
  // The cancel flag stays untouched, so the search is not cut short at the first hit.
  ForEachNearObjects<ZoneUnit>(src.X(), src.Y(), range, [&](ZoneUnit& u, bool&) {
    if (!IsAttackable(src, u, skill.ExpectTarget)) return;
    const float hit = u.Info() != nullptr ? u.Info()->BodyHitSize : u.BodyHitSize();
    if (CommonLang::CMath::intersectRound(src.X(), src.Y(), range, u.X(), u.Y(), hit)) list.push_back(&u);
  });
}

// ---- actions and requests ----

void ZoneLayer::SendAction(const Ref<Zone::Action>& action) {
  if (action == nullptr) return;
  // Stamped just before sending, in the caller's own object. The cast keeps the low 32 bits of the
  // clock, so the value wraps after 2^32 ms, about 49.7 days.
  if (auto* ping = dynamic_cast<Zone::Ping*>(action.get()))
    ping->DayOfMS = static_cast<uint32_t>(static_cast<uint64_t>(mClock->NowMS()));
  if (mLayerClient != nullptr) mLayerClient->SendAction(action);
}

Ref<ZoneLayer::Request> ZoneLayer::SendRequest(const Ref<Zone::ActorRequest>& request, RequestHandler onResponse,
                                              RequestHandler onTimeout, int32_t timeOutMS) {
  if (request == nullptr) return nullptr;
  // The atomic step gives concurrent senders different ids; the id is the key by which doResponse
  // finds the request again.
  const int32_t id = MessageIDGen.fetch_add(1);
  request->SetMessageID(id);
  auto pending = CommonLang::New<Request>(*this, id, request, std::move(onResponse), std::move(onTimeout),
                                          timeOutMS, mClock->NowMS());
  {
    // Filed before it is sent, so an answer that arrives during SendAction already finds its
    // entry. The lock ends before the send, so a call back into the request table cannot deadlock.
    std::lock_guard<std::mutex> lock(mListenRequestsLock);
    mListenRequests.Put(id, pending);
  }
  // Without a layer client the request still stays pending, and checkTimeoutRequests ends it
  // later.
  if (mLayerClient != nullptr) mLayerClient->SendAction(request);
  return pending;
}

int32_t ZoneLayer::PendingRequestCount() const {
  std::lock_guard<std::mutex> lock(mListenRequestsLock);
  return mListenRequests.Count();
}

bool ZoneLayer::doResponse(const Ref<Zone::ActorResponse>& response) {
  Ref<Request> found;
  {
    std::lock_guard<std::mutex> lock(mListenRequestsLock);
    // Finding and removing are one locked step. Whichever of this method and checkTimeoutRequests
    // takes the request out runs its callback, so a request is not both answered and timed out.
    found = mListenRequests.RemoveByKey(response->MessageID());
  }
  if (found == nullptr) return false;
  // Called with the lock released, because the handler may send a new request and std::mutex
  // cannot be locked twice by one thread.
  found->onRecivedMessage(response);
  return true;
}

void ZoneLayer::checkTimeoutRequests() {
  // Collected and removed under the lock, called after it: a time-out
  // callback may send a request again.
  std::vector<Ref<Request>> expired;
  {
    std::lock_guard<std::mutex> lock(mListenRequestsLock);
    if (mListenRequests.Count() == 0) return;
    const int64_t now = mClock->NowMS();
    // The end must be strictly past: sent at 1000 with a time-out of 500, a request still waits at
    // 1500 and expires at 1501.
    for (const auto& request : mListenRequests.Values())
      if (request->EndTime() < now) expired.push_back(request);
    // Removal waits for a second pass, so the table does not change while its values are walked.
    for (const auto& request : expired) mListenRequests.Remove(request->MessageID());
  }
  for (const auto& request : expired) request->onTimeout();
}

ZoneLayer::Request::Request(ZoneLayer& layer, int32_t messageID, const Ref<Zone::ActorRequest>& msg,
                            RequestHandler onResponse, RequestHandler onTimeout, int32_t timeOutMS, int64_t nowMS)
    : mLayer(&layer),
      mTimeOutMS(timeOutMS),
      mSendTime(nowMS),
      mEndTime(nowMS + timeOutMS),
      mMessageID(messageID),
      mRequest(msg),
      mHandler(std::move(onResponse)),
      mTimeout(std::move(onTimeout)) {}

// Runs at most one callback per request. The handler is moved to a local first, because the
// parameter refers to mHandler or mTimeout, and both are cleared next. Clearing also frees what
// the unused callback captured.
void ZoneLayer::Request::invoke(RequestHandler& handler) {
  RequestHandler call = std::move(handler);
  mHandler = nullptr;
  mTimeout = nullptr;
  if (!call) return;
  try {
    // A std::exception ends here in the log, so one failing callback does not keep
    // checkTimeoutRequests from the remaining expired requests.
    call(*this);
  } catch (const std::exception& e) {
    RequestLog()->Error(e.what());
  }
}

// The response is stored first, so the request passed to the handler already holds it.
void ZoneLayer::Request::onRecivedMessage(const Ref<Zone::ActorResponse>& response) {
  mResponse = response;
  invoke(mHandler);
}

void ZoneLayer::Request::onTimeout() { invoke(mTimeout); }

// ---- terrain ----

void ZoneLayer::InitTerrain(const Zone::ClientEnterScene& enter, Ref<Helper::ZoneManhattanMap>& terrain,
                            Ref<Helper::AstarManhattan>& finder, Ref<Helper::ManhattanMapAreaGenerator>& areaGen) {
  // When the sender is an InstanceZone, the layer borrows that zone's terrain objects instead of
  // building its own; mIsShareTerrain records this for DisposeTerrain.
  if (auto* zone = dynamic_cast<Zone::Instance::InstanceZone*>(enter.sender)) {
    terrain = zone->PathFinderTerrain();
    finder = zone->PathFinder();
    areaGen = zone->TerrainAreaGenerator();
    mIsShareTerrain = true;
  } else {
    // Cloned, so the layer's finder works on a grid of its own, apart from the source data.
    Ref<Zone::ZoneInfo> grid = mTerrainDataSrc != nullptr ? mTerrainDataSrc->CloneZoneInfo() : nullptr;
    if (grid != nullptr) {
      terrain = CommonLang::New<Helper::ZoneManhattanMap>(grid, mTemplates->TerrainDefinition());
      finder = Helper::AstarManhattan::Create(terrain, true, enter.spaceDiv);
      areaGen = CommonLang::New<Helper::ManhattanMapAreaGenerator>(grid);
    }
    mIsShareTerrain = false;
  }
  path_terrain_data = terrain;
  path_finder = finder;
  path_terrain_area_gen = areaGen;
  mIsIgnoreTerrainTouch = false;
  // The scene copy lets go of its grid; an empty record stays, so readers
  // of the scene's terrain find no null.
  if (mData != nullptr) mData->Terrain = CommonLang::New<Zone::ZoneEditor::TerrainData>();
}

// Disposes only what InitTerrain built for this layer; shared terrain belongs to the zone it came
// from. The references are dropped either way, after which TryTouchMap reports no block and
// FindPath answers null.
void ZoneLayer::DisposeTerrain() {
  if (!mIsShareTerrain) {
    if (path_finder != nullptr) path_finder->Dispose();
    if (path_terrain_data != nullptr) path_terrain_data->Dispose();
  }
  path_finder = nullptr;
  path_terrain_data = nullptr;
  path_terrain_area_gen = nullptr;
}

Ref<Zone::ZoneInfo> ZoneLayer::Terrain() const {
  return path_terrain_data != nullptr ? path_terrain_data->Data() : nullptr;
}

// Only a Cross result yields a path; use FindPathResult to learn why there is none.
Ref<Helper::AstarManhattan::MWayPoint> ZoneLayer::FindPath(float sx, float sy, float dx, float dy) {
  if (path_finder == nullptr) return nullptr;
  Ref<Helper::AstarManhattan::MWayPoint> wp;
  if (path_finder->findPath(sx, sy, dx, dy, wp, true) == Helper::AstarManhattan::FindPathResult::Cross) return wp;
  return nullptr;
}

Helper::AstarManhattan::FindPathResult ZoneLayer::FindPathResult(float sx, float sy, float dx, float dy,
                                                                 Ref<Helper::AstarManhattan::MWayPoint>& wp) {
  // Cleared first, so a path left from an earlier call cannot pass for this result.
  wp = nullptr;
  // Without terrain there is no way anywhere.
  if (path_finder == nullptr) return Helper::AstarManhattan::FindPathResult::NoWay;
  return path_finder->findPath(sx, sy, dx, dy, wp, true);
}

// Null when there is no finder, no ZoneMapNode at the point, or no area on the node. The raw
// pointer does not keep the area alive.
ZoneEditorArea* ZoneLayer::GetArea(float x, float y) const {
  if (path_finder == nullptr) return nullptr;
  auto* node = dynamic_cast<Helper::ZoneMapNode*>(path_finder->GetMapNodeByPos(x, y));
  return node != nullptr ? node->ClientArea().get() : nullptr;
}

}  // namespace CommonAIClient
