/*
 * Runs a scene whose units count down to a cast, look up the nearest active unit of another side
 * and launch a spell at it, while hits lower hit points and go out as events. The search uses one
 * tree per side, kept by the scene and compared with the zone's unit list before use; a plain walk
 * serves other zones. A unit that enters drops the trees, one that leaves is blanked out in them.
 * The scene is made first and its objects are placed after that.
 */
#include "app/cli/zone_run_units.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "zone/data/launch_spell.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/formula/i_formula.h"
#include "zone/editor/scene_data.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/unit_events.h"

namespace tolvane {

using namespace CommonAI::Zone;
using CommonAI::Zone::Instance::InstanceUnit;
using CommonAI::Zone::Instance::InstanceZone;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

CasterUnit::CasterUnit(CreateKey key, InstanceZone& zone, const Ref<UnitInfo>& info, const Str& name,
                       uint8_t force, int32_t level, const CasterSettings& settings)
    : InstanceUnit(key, zone, info, name, force, level), mSettings(settings), mLaunch(New<LaunchSpell>()) {
  mLaunch->SpellID = mSettings.spellID;
}

Ref<SyncObjectInfo> CasterUnit::GenSyncInfo(bool) {
  auto sync = New<SyncUnitInfo>();
  sync->ObjectID = ID();
  sync->TemplateID = Info() != nullptr ? Info()->ID : 0;
  sync->x = X();
  sync->y = Y();
  sync->direction = Direction();
  sync->Force = Force();
  sync->Level = Level();
  sync->Name = Name();
  return sync;
}

// An inactive unit takes nothing: the formula is not asked and no event goes out. The event and
// the callbacks carry the formula's amount, not the points lost: at 30 hit points and an amount of
// 50, the unit ends at 0 and the event says 50.
bool CasterUnit::doHitAttack(InstanceUnit& attacker, CommonAI::Zone::Formula::AttackSource& source) {
  if (!IsActive()) return true;
  InstanceZone& zone = Parent();
  const int64_t hp = TemplateManager::Factory().Formula().OnHit(attacker, source, *this);
  CurrentHP(std::max<int64_t>(0, CurrentHP() - hp));
  if (!zone.CloseQueueEvent()) {
    auto hit = New<UnitHitEvent>(ID());
    hit->senderId = attacker.ID();
    hit->hp = hp;
    hit->isDead(IsDead());
    zone.queueObjectEvent(*this, hit);
  }
  zone.cb_unitDamageCallBack(*this, &attacker, hp, &source);
  if (IsDead()) zone.cb_unitDeadCallBack(*this, &attacker, &source);
  return true;
}

void CasterUnit::onAdded() {
  // Staggers the casters; one draw per unit, in the order they are added.
  mUntilCastMS = Parent().RandomN()->Next(0, mSettings.castIntervalMS);
}

namespace {

// Both searches measure with this one expression, so they agree to the bit.
inline float RunFoeDistance(float x, float y, const InstanceUnit& self) {
  const float dx = x - self.X();
  const float dy = y - self.Y();
  return dx * dx + dy * dy;
}

constexpr int32_t kRunFoeLeaf = 8;
// A box is passed over only when it is farther than the best by more than
// a rounding of the sum could make up.
constexpr float kRunFoeSlack = 1.0f + 1.0e-5f;

}  // namespace

InstanceUnit* NearestLivingFoe(const InstanceUnit& self) {
  if (auto* scene = dynamic_cast<RunScene*>(&self.Parent())) return scene->Foes().Nearest(self);
  return WalkNearestLivingFoe(self);
}

InstanceUnit* WalkNearestLivingFoe(const InstanceUnit& self) {
  InstanceUnit* best = nullptr;
  // Only a distance below the float maximum is accepted, so a sum that overflows to infinity or is
  // NaN never wins. The tree search starts from the same limit.
  float bestDistance = std::numeric_limits<float>::max();
  for (const Ref<InstanceUnit>& ref : self.Parent().AllUnits()) {
    InstanceUnit* u = ref.get();
    if (u == &self || u->Force() == self.Force() || !u->IsActive()) continue;
    const float d = RunFoeDistance(u->X(), u->Y(), self);
    if (d < bestDistance) {  // ties keep the first in unit order
      bestDistance = d;
      best = u;
    }
  }
  return best;
}

FoeIndex::Place FoeIndex::PlaceOf(const InstanceUnit& unit) {
  return {std::bit_cast<uint32_t>(unit.X()), std::bit_cast<uint32_t>(unit.Y()), unit.Force()};
}

// Tells whether the trees still describe the zone. The cheap tests on zone and unit count come
// first; the units are compared one by one only at the first question in a new tick, as many
// casters may ask within one.
bool FoeIndex::Current(InstanceZone& zone) {
  if (mZone != &zone) return false;
  const InstanceZone::InstanceZoneObjectMap::UnitList& units = zone.AllUnits();
  if (static_cast<size_t>(units.Count()) != mUnits.size()) return false;
  if (mChecked && mCheckedTick == zone.Tick()) return true;
  mLetGo.clear();
  for (int32_t i = 0; i < units.Count(); ++i) {
    // Asked for ahead: each unit is another place in memory.
    if (i + 16 < units.Count()) InstanceUnit::PrefetchStep(units[i + 16].get());
    const InstanceUnit& u = *units[i];
    // The references in mUnits keep every recorded unit alive, so its address cannot pass to a new
    // unit and equal pointers mean the same unit.
    if (&u != mUnits[static_cast<size_t>(i)].get() || PlaceOf(u) != mPlaces[static_cast<size_t>(i)]) return false;
  }
  mChecked = true;
  mCheckedTick = zone.Tick();
  return true;
}

void FoeIndex::Build(InstanceZone& zone) {
  ++mBuilds;
  mZone = &zone;
  mUnits.clear();
  mPlaces.clear();
  mOrders.clear();
  mLetGo.clear();
  for (Tree& t : mTrees) {
    t.points.clear();
    t.nodes.clear();
  }
  const InstanceZone::InstanceZoneObjectMap::UnitList& units = zone.AllUnits();
  for (int32_t i = 0; i < units.Count(); ++i) {
    const Ref<InstanceUnit>& u = units[i];
    mUnits.push_back(u);
    mPlaces.push_back(PlaceOf(*u));
    mOrders.push_back(i);
    // A unit off the finite plane is never nearer than the float range.
    if (!std::isfinite(u->X()) || !std::isfinite(u->Y())) continue;
    auto tree = std::find_if(mTrees.begin(), mTrees.end(), [&](const Tree& t) { return t.force == u->Force(); });
    if (tree == mTrees.end()) {
      mTrees.emplace_back();
      tree = std::prev(mTrees.end());
      tree->force = u->Force();
    }
    tree->points.push_back({u->X(), u->Y(), i, u.get()});
  }
  for (Tree& t : mTrees)
    if (!t.points.empty()) BuildNode(t, 0, static_cast<int32_t>(t.points.size()));
  // Waits until the trees are built, since building reorders the points. Units without a point,
  // those off the finite plane, keep -1.
  mPointOf.assign(mUnits.size(), {-1, -1});
  for (size_t t = 0; t < mTrees.size(); ++t)
    for (size_t p = 0; p < mTrees[t].points.size(); ++p)
      mPointOf[static_cast<size_t>(mTrees[t].points[p].order)] = {static_cast<int32_t>(t), static_cast<int32_t>(p)};
  mChecked = true;
  mCheckedTick = zone.Tick();
}

// Needs at least one point in [begin, end). Nodes are appended parent first, so the root is node
// 0, where the search starts. With 20 points it splits into 10 and 10, then each 10 into 5 and 5,
// which are leaves.
int32_t FoeIndex::BuildNode(Tree& tree, int32_t begin, int32_t end) {
  Node n{};
  n.minX = n.maxX = tree.points[static_cast<size_t>(begin)].x;
  n.minY = n.maxY = tree.points[static_cast<size_t>(begin)].y;
  for (int32_t i = begin + 1; i < end; ++i) {
    const Point& p = tree.points[static_cast<size_t>(i)];
    n.minX = std::min(n.minX, p.x);
    n.maxX = std::max(n.maxX, p.x);
    n.minY = std::min(n.minY, p.y);
    n.maxY = std::max(n.maxY, p.y);
  }
  n.begin = begin;
  n.end = end;
  n.left = n.right = -1;
  const auto index = static_cast<int32_t>(tree.nodes.size());
  tree.nodes.push_back(n);
  if (end - begin <= kRunFoeLeaf) return index;
  const bool byX = n.maxX - n.minX >= n.maxY - n.minY;
  const int32_t mid = begin + (end - begin) / 2;
  // Equal coordinates are told apart by order, so the comparison stays a strict total order even
  // for units on one spot. It relies on finite coordinates, since a NaN would break that order.
  std::nth_element(tree.points.begin() + begin, tree.points.begin() + mid, tree.points.begin() + end,
                   [byX](const Point& a, const Point& b) {
                     const float va = byX ? a.x : a.y;
                     const float vb = byX ? b.x : b.y;
                     return va < vb || (va == vb && a.order < b.order);
                   });
  const int32_t left = BuildNode(tree, begin, mid);
  const int32_t right = BuildNode(tree, mid, end);
  // Reached by index, since the recursion may have moved the node array.
  tree.nodes[static_cast<size_t>(index)].left = left;
  tree.nodes[static_cast<size_t>(index)].right = right;
  return index;
}

namespace {

// No point of the box is nearer than this (to the rounding of one sum).
template <class NodeT>
float RunFoeBoxDistance(const NodeT& n, float x, float y) {
  // Each axis adds only how far the point lies outside the box, 0 within it. For a box from (0, 0)
  // to (10, 10) and the point (13, -4) that is 3 and 4, so 25.
  float dx = 0.0f;
  if (x < n.minX)
    dx = n.minX - x;
  else if (x > n.maxX)
    dx = x - n.maxX;
  float dy = 0.0f;
  if (y < n.minY)
    dy = n.minY - y;
  else if (y > n.maxY)
    dy = y - n.maxY;
  return dx * dx + dy * dy;
}

}  // namespace

void FoeIndex::Search(const Tree& tree, int32_t node, const InstanceUnit& self, Best& best) {
  const Node& n = tree.nodes[static_cast<size_t>(node)];
  if (n.left < 0) {
    for (int32_t i = n.begin; i < n.end; ++i) {
      const Point& p = tree.points[static_cast<size_t>(i)];
      if (p.unit == nullptr || p.unit == &self || !p.unit->IsActive()) continue;
      const float d = RunFoeDistance(p.x, p.y, self);
      // Points come in tree order, not unit order, so a tie has to be settled by order to match
      // the walk.
      if (d < best.distance || (best.unit != nullptr && d == best.distance && p.order < best.order)) {
        best.unit = p.unit;
        best.distance = d;
        best.order = p.order;
      }
    }
    return;
  }
  const float x = self.X();
  const float y = self.Y();
  int32_t near = n.left;
  int32_t far = n.right;
  float nearBound = RunFoeBoxDistance(tree.nodes[static_cast<size_t>(near)], x, y);
  float farBound = RunFoeBoxDistance(tree.nodes[static_cast<size_t>(far)], x, y);
  if (farBound < nearBound) {
    std::swap(near, far);
    std::swap(nearBound, farBound);
  }
  // A box at exactly the best distance is still entered, as it may hold a tie with a lower order.
  if (best.unit == nullptr || nearBound <= best.distance * kRunFoeSlack) Search(tree, near, self, best);
  // The best may have shrunk by now: with 25 found on the near side, a far box at 36 is passed
  // over.
  if (best.unit == nullptr || farBound <= best.distance * kRunFoeSlack) Search(tree, far, self, best);
}

// mUnits, mPlaces and mOrders lose the same position, while mPointOf stays indexed by the order at
// the build. After the second of four units leaves, mOrders is 0, 2, 3, so the unit now in second
// place still finds its point through order 2.
void FoeIndex::Remove(const InstanceUnit& unit) {
  if (mZone == nullptr) return;
  const auto at = std::find_if(mUnits.begin(), mUnits.end(), [&](const Ref<InstanceUnit>& u) { return u.get() == &unit; });
  if (at == mUnits.end()) {
    Forget();
    return;
  }
  const auto i = static_cast<size_t>(at - mUnits.begin());
  const auto [tree, point] = mPointOf[static_cast<size_t>(mOrders[i])];
  if (tree >= 0) mTrees[static_cast<size_t>(tree)].points[static_cast<size_t>(point)].unit = nullptr;
  mLetGo.push_back(std::move(*at));
  mUnits.erase(at);
  mPlaces.erase(mPlaces.begin() + static_cast<std::ptrdiff_t>(i));
  mOrders.erase(mOrders.begin() + static_cast<std::ptrdiff_t>(i));
}

InstanceUnit* FoeIndex::Nearest(const InstanceUnit& self) {
  InstanceZone& zone = self.Parent();
  if (!Current(zone)) Build(zone);
  Best best;
  best.distance = std::numeric_limits<float>::max();
  // One best is carried through the trees, so ties between sides also go to the lowest order, and
  // a close find in one tree narrows the search of the next.
  for (const Tree& t : mTrees)
    if (t.force != self.Force() && !t.nodes.empty()) Search(t, 0, self, best);
  return best.unit;
}

void CasterUnit::onUpdate() {
  if (!IsActive()) return;
  mUntilCastMS -= Parent().UpdateIntervalMS();
  if (mUntilCastMS > 0) return;
  // Adding to the overshoot keeps the rate from drifting: with 33 ms updates, a delay of 500
  // reaches -28 at the 16th update, and with an interval of 1000 the next wait is 972. It comes
  // before the search, so a caster that finds no foe also waits before it asks again.
  mUntilCastMS += mSettings.castIntervalMS;
  InstanceUnit* target = NearestLivingFoe(*this);
  if (target == nullptr) return;
  faceTo(target->X(), target->Y());
  Parent().unitLaunchSpell(*this, mLaunch, X(), Y(), target->ID(), nullptr);
  ++mCasts;
  if (auto* scene = dynamic_cast<RunScene*>(&Parent())) scene->NoteCast();
}

RunScene::RunScene(TemplateManager* templates, Instance::InstanceZoneListener* listener,
                   const Ref<ZoneEditor::SceneData>& data, int32_t randomSeed, const CasterSettings& settings)
    : EditorScene(templates, listener, data, 9, randomSeed), mSettings(settings) {
  // A unit taken out and another put in within a tick leave the count as
  // it was: the trees are dropped at an entry, and a unit that leaves is
  // taken out of them.
  OnUnitAdded().Add([this](InstanceZone&, InstanceUnit&) { mFoes.Forget(); });
  OnUnitRemoved().Add([this](InstanceZone&, InstanceUnit& unit) { mFoes.Remove(unit); });
}

// Gives each unit the scene's one set of settings; without a template no unit is made and the
// result is null.
Ref<InstanceUnit> RunScene::CreateUnit(const Ref<UnitInfo>& info, const Str& name, uint8_t force, int32_t level) {
  if (info == nullptr) return nullptr;
  return InstanceUnit::Create<CasterUnit>(*this, info, name, force, level, mSettings);
}

Ref<RunScene> MakeRunScene(TemplateManager& templates, Instance::InstanceZoneListener* listener,
                           const Ref<ZoneEditor::SceneData>& data, int32_t randomSeed,
                           const CasterSettings& settings) {
  auto scene = New<RunScene>(&templates, listener, data, Instance::InstanceZoneFactory::EditorSceneSeed(randomSeed),
                             settings);
  if (data->ZoneData() != nullptr) scene->SetupTerrain(*data);
  return scene;
}

int32_t PlaceSceneObjects(ZoneEditor::EditorScene& scene) {
  const Ref<ZoneEditor::SceneData> data = scene.Data();
  if (data == nullptr) return 0;
  for (const auto& u : *data->Units) scene.AddEditUnit(u);
  for (const auto& i : *data->Items) scene.AddEditItem(i);
  for (const auto& p : *data->Points) scene.BindEditAbility(p);
  for (const auto& r : *data->Regions) scene.BindEditAbility(r);
  for (const auto& a : *data->Areas) scene.BindEditAbility(a);
  return scene.AllUnitsCount();
}

// Asks for death, not for activity as the target search does, so a unit that is neither dead nor
// active would count here.
int32_t AliveUnitCount(InstanceZone& zone) {
  int32_t alive = 0;
  for (const Ref<InstanceUnit>& u : zone.AllUnits())
    if (!u->IsDead()) ++alive;
  return alive;
}

}  // namespace tolvane
