#include "zone/instance/instance_zone.h"

#include <cmath>
#include <string>

#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"
#include "zone/data/config.h"
#include "zone/data/template_manager.h"
#include "zone/data/zone_info.h"
#include "zone/editor/scene_data.h"
#include "zone/editor/terrain_data.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/instance/zone_area.h"
#include "zone/messages/message_bases.h"
#include "zone/space/manhattan_map_area_generator.h"
#include "zone/space/zone_manhattan_map.h"
#include "zone/space/zone_map_node.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

using CommonLang::New;
using CommonLang::Ref;
using Helper::AstarManhattan;

namespace {

// The distance covered in `timeMS` at `speedSEC` units per second.
float StepOf(int32_t timeMS, float speedSEC) {
  return static_cast<float>(timeMS) * speedSEC / 1000.0f;
}

// Truncated cell index of a coordinate, the cell size an int.
int32_t CellOf(float v, int32_t cell) {
  return CommonLang::TruncToS32(v / static_cast<float>(cell));
}

}  // namespace

InstanceZone::InstanceZone(TemplateManager* templates, InstanceZoneListener* listener,
                           const Ref<ZoneEditor::SceneData>&, int32_t spaceDivSize,
                           int32_t maxUnitCount, int32_t randomSeed)
    : mTemplates(templates),
      mListener(listener),
      mMaxUnitCount(maxUnitCount),
      random(TemplateManager::Factory().CreateRandom(randomSeed)),
      mSpaceDivSize(spaceDivSize) {
  const Config& cfg = CFG();
  const int32_t frameMS = cfg.SYSTEM_FPS == 0 ? 0 : 1000 / cfg.SYSTEM_FPS;
  mMinStep = StepOf(frameMS, cfg.OBJECT_MOVE_TO_MIN_STEP_SEC);
}

InstanceZone::~InstanceZone() = default;

void InstanceZone::Disposing() {
  GameEntity::Disposing();
  mOnObjectAreaChanged.Clear();
  mObjects.Clear();
  mUnits.Clear();
  mObjectsSnapshot.clear();
  mUnitsSnapshot.clear();
  mObjectsDirty = mUnitsDirty = true;
  mSpaceDiv = nullptr;
  mSendingEvents.clear();
}

const Config& InstanceZone::CFG() const {
  if (mTemplates != nullptr && mTemplates->CFG() != nullptr) return *mTemplates->CFG();
  static const Ref<Config> defaults = New<Config>();
  return *defaults;
}

// --- Clocks ---

void InstanceZone::BeginTick(int32_t intervalMS) {
  mLastInterval = intervalMS;
  if (mTimer == 0) {
    mMinStep = StepOf(intervalMS, CFG().OBJECT_MOVE_TO_MIN_STEP_SEC);
    mCurPassTimeMS = 0;
    mQueryPassTimeMS = 0;
  }
}

void InstanceZone::EndTick() {
  mCurPassTimeMS += mLastInterval;
  mQueryPassTimeMS = mCurPassTimeMS;
  ++mTimer;
}

// --- Objects ---

uint32_t InstanceZone::genObjectID() {
  return ++mObjectIDIndexer;
}

void InstanceZone::RegisterObject(const Ref<InstanceZoneObject>& obj) {
  if (obj == nullptr) return;
  mObjects.Add(obj->ID(), obj);
  mObjectsDirty = true;
  if (auto* unit = dynamic_cast<InstanceUnit*>(obj.get())) {
    mUnits.Add(obj->ID(), unit);
    mUnitsDirty = true;
  }
}

bool InstanceZone::UnregisterObject(const InstanceZoneObject& obj) {
  // Keep the object alive until both lists let go of it.
  const Ref<InstanceZoneObject> held = mObjects.Get(obj.ID());
  if (held == nullptr || held.get() != &obj) return false;
  mObjects.Remove(obj.ID());
  mObjectsDirty = true;
  if (mUnits.Remove(obj.ID())) mUnitsDirty = true;
  return true;
}

InstanceZoneObject* InstanceZone::GetObject(uint32_t id) const {
  if (id == 0) return nullptr;
  return mObjects.Get(id).get();
}

const std::vector<InstanceZoneObject*>& InstanceZone::AllObjects() {
  if (mObjectsDirty) {
    mObjectsDirty = false;
    mObjectsSnapshot.clear();
    for (const Ref<InstanceZoneObject>& o : mObjects.Values()) mObjectsSnapshot.push_back(o.get());
  }
  return mObjectsSnapshot;
}

const std::vector<InstanceUnit*>& InstanceZone::AllUnits() {
  if (mUnitsDirty) {
    mUnitsDirty = false;
    mUnitsSnapshot.clear();
    for (InstanceUnit* u : mUnits.Values()) mUnitsSnapshot.push_back(u);
  }
  return mUnitsSnapshot;
}

// --- Events out ---

void InstanceZone::queueObjectEvent(InstanceZoneObject& obj, Ref<ObjectEvent> evt) {
  if (obj.ID() == 0 || !obj.IsInZone()) return;
  obj.onSendingEvent(evt);
  if (evt == nullptr) return;
  evt->object_id = obj.ID();
  evt->sender = &obj;
  mSendingEvents.push_back(std::move(evt));
}

// --- Scene border ---

float InstanceZone::CollidesSceneBorder(const CommonLang::TVector2&, float, float, float&,
                                        float&) {
  return 0.0f;
}

bool InstanceZone::IsInSceneBorder(const CommonLang::TVector2&) {
  return true;
}

// --- Terrain ---

int32_t InstanceZone::TotalWidth() const {
  return m_TerrainSrc != nullptr ? m_TerrainSrc->TotalWidth() : 0;
}
int32_t InstanceZone::TotalHeight() const {
  return m_TerrainSrc != nullptr ? m_TerrainSrc->TotalHeight() : 0;
}
int32_t InstanceZone::GridCellW() const {
  return m_TerrainSrc != nullptr ? m_TerrainSrc->GridCellW() : 0;
}
int32_t InstanceZone::GridCellH() const {
  return m_TerrainSrc != nullptr ? m_TerrainSrc->GridCellH() : 0;
}
int32_t InstanceZone::XCount() const {
  return m_TerrainSrc != nullptr ? m_TerrainSrc->XCount() : 0;
}
int32_t InstanceZone::YCount() const {
  return m_TerrainSrc != nullptr ? m_TerrainSrc->YCount() : 0;
}

void InstanceZone::SetupTerrain(ZoneEditor::SceneData& data) {
  Ref<ZoneInfo> source = data.ZoneData();
  if (source == nullptr) throw CommonLang::ArgumentException("The scene has no terrain.", "data");
  DisposeTerrain();
  m_TerrainSrc = std::move(source);
  InitTerrain(&data, mSpaceDivSize, path_terrain_data, path_finder, path_terrain_area_gen);
}

void InstanceZone::SetupTerrain(const Ref<ZoneInfo>& info) {
  if (info == nullptr) throw CommonLang::ArgumentNullException("info");
  DisposeTerrain();
  m_TerrainSrc = info;
  InitTerrain(nullptr, mSpaceDivSize, path_terrain_data, path_finder, path_terrain_area_gen);
}

void InstanceZone::InitTerrain(ZoneEditor::SceneData* data, int32_t spaceDiv,
                               Ref<Helper::ZoneManhattanMap>& terrain,
                               Ref<AstarManhattan>& pathFinder,
                               Ref<Helper::ManhattanMapAreaGenerator>& areaGen) {
  if (m_TerrainSrc == nullptr) throw CommonLang::InvalidOperationException("No terrain source.");
  Ref<ZoneInfo> copy = m_TerrainSrc->CloneZoneInfo();
  auto grid = New<Helper::ZoneManhattanMap>(
      copy, mTemplates != nullptr ? mTemplates->TerrainDefinition() : nullptr);
  Ref<AstarManhattan> finder = AstarManhattan::Create(grid, true, spaceDiv);
  auto gen = New<Helper::ManhattanMapAreaGenerator>(grid->Data());
  terrain = std::move(grid);
  pathFinder = std::move(finder);
  areaGen = std::move(gen);
  // The parsed terrain stays with the scene; only its text goes.
  if (data != nullptr && data->Terrain != nullptr) data->Terrain->TerrainTextData = CommonLang::Str();
}

void InstanceZone::DisposeTerrain() {
  if (path_finder != nullptr) path_finder->Dispose();
  if (path_terrain_data != nullptr) path_terrain_data->Dispose();
  path_finder = nullptr;
  path_terrain_data = nullptr;
  path_terrain_area_gen = nullptr;
}

bool InstanceZone::TouchMap(const InstanceZoneObject& o) {
  return intersectMapByPos(o.X(), o.Y());
}

bool InstanceZone::TryTouchMap(const InstanceZoneObject&, float x, float y) {
  return intersectMapByPos(x, y);
}

AstarManhattan::TryMoveToMapBorderResult InstanceZone::TryMoveToMapBorder(
    const InstanceZoneObject&, float& x, float& y, float dx, float dy) {
  if (path_finder == nullptr) {
    x += dx;
    y += dy;
    return AstarManhattan::TryMoveToMapBorderResult::ARRIVE;
  }
  return path_finder->TryMoveToMapBorder(x, y, dx, dy);
}

bool InstanceZone::RaycastMap(const InstanceZoneObject*, float sx, float sy, float dx, float dy) {
  if (path_finder == nullptr) return false;
  const float w = static_cast<float>(TotalWidth());
  const float h = static_cast<float>(TotalHeight());
  const auto inside = [w, h](float x, float y) { return x >= 0 && x <= w && y >= 0 && y <= h; };
  if (!inside(sx, sy) || !inside(dx, dy)) return false;
  return path_finder->TouchMapLine(sx, sy, dx, dy);
}

bool InstanceZone::intersectMapByBlock(int32_t bx, int32_t by) {
  if (path_finder == nullptr) return false;
  return path_finder->TouchMapBlock(bx, by);
}

bool InstanceZone::intersectMapByPos(float x, float y) {
  if (path_finder == nullptr) return false;
  return intersectMapByBlock(CellOf(x, GridCellW()), CellOf(y, GridCellH()));
}

Ref<AstarManhattan::MWayPoint> InstanceZone::findPath(float sx, float sy, float dx, float dy) {
  if (path_finder == nullptr) return nullptr;
  Ref<AstarManhattan::MWayPoint> ret;
  switch (path_finder->findPath(sx, sy, dx, dy, ret, true)) {
    case AstarManhattan::FindPathResult::Cross:
    case AstarManhattan::FindPathResult::Destination:
      return ret;
    default:
      return nullptr;
  }
}

namespace {

Ref<ZoneArea> ServerAreaOf(Helper::AstarManhattan::MMapNode* node) {
  auto* zoneNode = dynamic_cast<Helper::ZoneMapNode*>(node);
  return zoneNode != nullptr ? zoneNode->ServerArea() : nullptr;
}

}  // namespace

Ref<ZoneArea> InstanceZone::GetArea(float x, float y) {
  if (path_finder == nullptr) return nullptr;
  return ServerAreaOf(path_finder->GetMapNodeByPos(x, y));
}

Ref<ZoneArea> InstanceZone::GetAreaByBlock(int32_t bx, int32_t by) {
  if (path_finder == nullptr) return nullptr;
  return ServerAreaOf(path_finder->GetMapNode(bx, by));
}

// --- Touching ---

bool InstanceZone::TouchObject2(const InstanceZoneObject& s, const InstanceZoneObject& d,
                                float minDis) {
  if (&s == &d) return false;
  const float threshold =
      minDis != 0.0f ? std::fabs(minDis)
                     : (s.BodyBlockSize() + d.BodyBlockSize()) * CFG().OBJECT_CHECK_BLOCK_SIZE;
  const float ex = s.X() - d.X();
  const float ey = s.Y() - d.Y();
  return ex * ex + ey * ey <= threshold * threshold;
}

InstanceZoneObject* InstanceZone::intersectNearStaticBlockable(InstanceZoneObject& a) {
  InstanceZoneObject* found = nullptr;
  ForEachNearObjects<InstanceZoneObject>(a.X(), a.Y(), [&](InstanceZoneObject* o, bool& cancel) {
    if (o->IsStaticBlockable && o->IntersectObj() && TouchObject2(a, *o, 0.0f)) {
      found = o;
      cancel = true;
    }
  });
  return found;
}

InstanceZoneObject* InstanceZone::intersectNearStaticBlockableZ(InstanceZoneObject& a) {
  InstanceZoneObject* found = nullptr;
  ForEachNearObjects<InstanceZoneObject>(a.X(), a.Y(), [&](InstanceZoneObject* o, bool& cancel) {
    if (!o->IsStaticBlockable || !o->IntersectObj() || !TouchObject2(a, *o, 0.0f)) return;
    const float a0 = a.Z();
    const float a1 = a.Z() + a.BodyHeight();
    const float o0 = o->Z();
    const float o1 = o->Z() + o->BodyHeight();
    if (a1 < o0 || o1 < a0) return;
    found = o;
    cancel = true;
  });
  return found;
}

InstanceZoneObject* InstanceZone::intersectNearUnit(InstanceZoneObject& a) {
  InstanceZoneObject* found = nullptr;
  ForEachNearObjects<InstanceZoneObject>(a.X(), a.Y(), [&](InstanceZoneObject* o, bool& cancel) {
    if (o->IntersectObj() && TouchObject2(a, *o, 0.0f)) {
      found = o;
      cancel = true;
    }
  });
  return found;
}

// --- Object grid ---

void InstanceZone::SetSpaceDivision(std::unique_ptr<Helper::SpaceDivision> grid) {
  mSpaceDiv = std::move(grid);
}

void InstanceZone::clearSpace(InstanceZoneObject&) {}

bool InstanceZone::swapSpace(InstanceZoneObject&, bool) {
  return true;
}

void InstanceZone::swapArea(InstanceZoneObject& obj, ZoneArea* old_area, ZoneArea* new_area) {
  if (old_area != nullptr && old_area->Enable()) old_area->do_onUnitLeave(obj);
  if (new_area != nullptr && new_area->Enable()) new_area->do_onUnitEnter(obj);
  mOnObjectAreaChanged.Invoke(*this, obj, old_area, new_area);
}

int32_t InstanceZone::getNearObjectsCapacity(float x, float y) const {
  return mSpaceDiv != nullptr ? mSpaceDiv->GetNearObjectsCapacity(x, y) : 10;
}

}  // namespace CommonAI::Zone::Instance
