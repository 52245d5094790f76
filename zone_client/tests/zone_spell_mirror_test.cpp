/*
 * Drives the client's spell mirrors through a real zone layer and compares what they show: place,
 * height, direction, size, length and the effects they raise. A test registers templates, feeds
 * events in with ProcessMessage, then mixes position reports with layer updates. A mirror keeps
 * the reported place apart from the displayed one, and the spell's kind and the sync mode decide
 * how the two relate. The fixture records the messages the layer passes on, which is where effects
 * become visible. Loops over cases remove the spell or dispose the layer at the end of a pass,
 * because ids are reused.
 */
#include "zone_client/spell/zone_spell.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/binding/type_registry.h"
#include "base/lang/list.h"
#include "base/math/c_math.h"
#include "base/math/math_vector.h"
#include "base/math/math_wrapper.h"
#include "zone/data/launch_effect.h"
#include "zone/data/launch_spell.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/editor/editor_templates.h"
#include "zone/messages/object_events.h"
#include "zone/messages/unit_events.h"
#include "zone/zone_types.h"
#include "zone_client/layer/client_mirror.h"
#include "zone_client/layer/zone_layer.h"
#include "zone_client/spell/zone_spell_pools.h"
#include "zone_client/unit/zone_unit.h"

namespace CommonAIClient {
namespace {

using CommonAI::Zone::AddEffectEvent;
using CommonAI::Zone::AddSpellEvent;
using CommonAI::Zone::AddUnitEvent;
using CommonAI::Zone::LaunchEffect;
using CommonAI::Zone::LaunchSpell;
using CommonAI::Zone::ObjectForceSyncPosEvent;
using CommonAI::Zone::RemoveObjectEvent;
using CommonAI::Zone::SpellLockTargetEvent;
using CommonAI::Zone::SpellPauseEvent;
using CommonAI::Zone::SpellTemplate;
using CommonAI::Zone::SyncMode;
using CommonAI::Zone::SyncPosEvent;
using CommonAI::Zone::SyncSpellInfo;
using CommonAI::Zone::SyncUnitInfo;
using CommonAI::Zone::TemplateManager;
using CommonAI::Zone::UnitEffectEvent;
using CommonAI::Zone::UnitFieldChangedEvent;
using CommonAI::Zone::UnitInfo;
using CommonAI::Zone::ZoneEditor::EditorTemplates;
using CommonLang::CMath;
using CommonLang::MathVector;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using MotionType = SpellTemplate::MotionType;
using SpellShape = SpellTemplate::Shape;

class SpellTypesEnvironment : public ::testing::Environment {
 public:
  // The type registry and the client mirror are global, so they are set up once, before the first
  // test builds a layer.
  void SetUp() override {
    auto& registry = CommonLang::TypeRegistry::Global();
    CommonLang::RegisterCommonLangTypes(registry);
    CommonAI::RegisterZoneTypes(registry);
    InstallClientMirror();
  }
};
// The initializer runs before main, early enough for googletest to pick the environment up without
// a main written for it. googletest takes ownership of the object; the constant exists for the
// side effect of its initializer.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SpellTypesEnvironment);

// Drops what the layer sends, since these tests look at incoming events and at the state of the
// mirrors.
class NoClient : public ILayerClient {
 public:
  void SendAction(const Ref<CommonAI::Zone::Action>&) override {}
};

// What a spell is launched with.
struct Launch {
  // An id of 0 means no such unit. The target point goes into the event when hasTargetPos is set,
  // so (0, 0) can be a real target.
  float x = 0, y = 0, direction = 0, height = 0;
  uint32_t sender = 0, launcher = 0, target = 0;
  bool hasTargetPos = false;
  float tx = 0, ty = 0;
};

// One id serves all spells, so an earlier spell has to be gone before the next AddSpell.
constexpr uint32_t kSpellID = 900;

class SpellMirrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mRoot = New<EditorTemplates>(Str(""), &TemplateManager::MessageCodec());
    mLayer = New<ZoneLayer>(*mRoot, &mClient);
    // Effect events raised by the mirrors themselves arrive here too, which lets the tests count
    // them.
    mLayer->MessageReceived.Add([this](ZoneLayer&, const ZoneLayer::Message& m) { received.push_back(m); });
  }
  void TearDown() override {
    // Tests that loop over cases may have disposed the layer already, so this can be a repeated
    // call.
    mLayer->Dispose();
    mLayer = nullptr;
  }

  ZoneLayer& Layer() { return *mLayer; }

  // A spell template of `kind` and `shape`, a life of 1000 ms and a speed
  // of 10 per second, without launch offset.
  static Ref<SpellTemplate> Spell(MotionType kind, SpellShape shape = SpellShape::Round) {
    // Expected numbers elsewhere come from these values: a step of 100 ms flies 1, and 500 ms is
    // half of the life. All templates share ID 77, so AddSpell launches the one registered last.
    auto t = New<SpellTemplate>();
    t->ID = 77;
    t->MType = kind;
    t->BodyShape = shape;
    t->LifeTimeMS = 1000;
    t->MSpeedSEC = 10;
    t->UseLaunchOffset = false;
    return t;
  }

  ZoneUnit* AddUnit(uint32_t id, uint8_t force, float x, float y, float bodyHeight = 0, bool active = true) {
    auto info = New<UnitInfo>();
    // Each unit registers a template of its own, numbered 1000 + id, so two units in one test can
    // differ in body height.
    info->ID = static_cast<int32_t>(1000 + id);
    info->BodyHeight = bodyHeight;
    info->BodyHitSize = 1;
    mRoot->Templates().addUnit(info);
    auto sync = New<SyncUnitInfo>();
    sync->ObjectID = id;
    sync->TemplateID = info->ID;
    sync->Force = force;
    sync->x = x;
    sync->y = y;
    // HP is the one field marked as present, and the unit's liveness follows from it: 100 makes it
    // active, 0 inactive.
    sync->fields = New<UnitFieldChangedEvent>(id, UnitFieldChangedEvent::MASK_HP);
    sync->fields->currentHP = active ? 100 : 0;
    mLayer->ProcessMessage(New<AddUnitEvent>(sync));
    return mLayer->GetUnit(id);
  }

  ZoneSpell* AddSpell(const Ref<SpellTemplate>& t, const Launch& l) {
    mRoot->Templates().addSpell(t);
    auto e = New<AddSpellEvent>();
    e->launch_data = New<LaunchSpell>();
    e->launch_data->SpellID = t->ID;
    e->spell_id = kSpellID;
    e->x = l.x;
    e->y = l.y;
    e->direction = l.direction;
    e->height = l.height;
    // Height and target point are optional parts of the event; a flag has to go with the value to
    // mark it as present.
    e->IsHeight(true);
    e->sender_unit_id = l.sender;
    e->launcher_unit_id = l.launcher;
    e->target_obj_id = l.target;
    if (l.hasTargetPos) {
      e->target_pos = New<CommonLang::Vector::Vector2>(l.tx, l.ty);
      e->IsTargetPos(true);
    }
    mLayer->ProcessMessage(e);
    // The mirror belongs to the layer, so the pointer is good until the spell is removed or the
    // layer is disposed.
    return mLayer->GetObject<ZoneSpell>(kSpellID);
  }

  // BeginUpdate hands in the interval that the following Update works with. Position reports made
  // afterwards fly by the same interval, so tests call this once before their first report.
  void Step(int32_t ms, int32_t times = 1) {
    for (int32_t i = 0; i < times; ++i) {
      mLayer->BeginUpdate(ms);
      mLayer->Update();
    }
  }

  // Goes straight to the mirror's SyncPos instead of through a message. The object must be in the
  // layer.
  void Report(uint32_t id, float x, float y) {
    SyncPosEvent::UnitPos pos;
    pos.m_ID = id;
    pos.m_X = x;
    pos.m_Y = y;
    mLayer->GetObject(id)->SyncPos(pos);
  }

  // Unit effects addressed to `id` among the received messages.
  int32_t UnitEffectsFor(uint32_t id) const {
    int32_t n = 0;
    for (const auto& m : received)
      if (const auto* e = dynamic_cast<const UnitEffectEvent*>(m.get()); e != nullptr && e->object_id == id) ++n;
    return n;
  }
  // The pointers lead to events that received keeps alive, so they must not be used after it is
  // cleared.
  std::vector<const AddEffectEvent*> PlaceEffects() const {
    std::vector<const AddEffectEvent*> out;
    for (const auto& m : received)
      if (const auto* e = dynamic_cast<const AddEffectEvent*>(m.get())) out.push_back(e);
    return out;
  }

  static Ref<CommonLang::List<Ref<LaunchEffect>>> Effects(int32_t n) {
    auto list = New<CommonLang::List<Ref<LaunchEffect>>>();
    for (int32_t i = 0; i < n; ++i) list->Add(New<LaunchEffect>());
    return list;
  }

  std::vector<ZoneLayer::Message> received;

 private:
  // Declared before the layer, which refers to the client and the root, so both are destroyed
  // after it.
  NoClient mClient;
  Ref<EditorTemplates> mRoot;
  Ref<ZoneLayer> mLayer;
};

// ---- construction and entry ----

TEST_F(SpellMirrorTest, StartsFromTheTemplateAndTheAddEvent) {
  auto t = Spell(MotionType::Immovability);
  t->BodySize = 3;
  t->Distance = 12;
  t->Name = Str("flare");
  ZoneSpell* s = AddSpell(t, {.x = 4, .y = 5, .direction = 0.5f, .height = 1.5f});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->ObjectID(), kSpellID);
  EXPECT_EQ(s->X(), 4);
  EXPECT_EQ(s->Y(), 5);
  EXPECT_EQ(s->Z(), 1.5f);
  EXPECT_EQ(s->LaunchHeight(), 1.5f);
  EXPECT_EQ(s->StartPos().x, 4);
  EXPECT_EQ(s->Direction(), 0.5f);
  EXPECT_EQ(s->RadiusSize(), 3);
  EXPECT_EQ(s->Distance(), 12);
  EXPECT_EQ(s->PassTimeMS(), 0);
  // The template's name comes through as the display name, while the object's own name stays null.
  EXPECT_TRUE(s->Name().IsNull());
  EXPECT_EQ(s->DisplayName(), Str("flare"));
  EXPECT_NE(s->Info(), t);  // the mirror's own copy
}

TEST_F(SpellMirrorTest, CreateRefusesMissingTemplateOrSnapshot) {
  // Either missing argument ends in an exception, so a caller does not get a null mirror back for
  // it.
  EXPECT_THROW(ZoneSpell::Create(nullptr, New<SyncSpellInfo>(), Layer(), nullptr), CommonLang::ArgumentNullException);
  EXPECT_THROW(ZoneSpell::Create(Spell(MotionType::AOE), nullptr, Layer(), nullptr),
               CommonLang::ArgumentNullException);
}

TEST_F(SpellMirrorTest, BindingStartsAtItsSenderWhenThereIsOne) {
  struct Case {
    bool withSender;
    float x, y, z;
  };
  for (const Case c : {Case{false, 1, 2, 0.5f}, Case{true, 7, 8, 3}}) {
    SCOPED_TRACE(c.withSender);
    // The unit exists in both passes. The first one passes sender id 0, so the spell keeps its own
    // (1, 2) and 0.5 although a unit stands at (7, 8). The second ignores those values and takes
    // place and height from the unit.
    ZoneUnit* sender = AddUnit(1, 0, 7, 8);
    sender->Z(3);
    ZoneSpell* s =
        AddSpell(Spell(MotionType::Binding), {.x = 1, .y = 2, .height = 0.5f, .sender = c.withSender ? 1u : 0u});
    EXPECT_EQ(s->X(), c.x);
    EXPECT_EQ(s->Y(), c.y);
    EXPECT_EQ(s->Z(), c.z);
    EXPECT_EQ(s->StartPos().x, c.x);
    EXPECT_EQ(s->ServerPos().y, c.y);

    // The height follows the sender, and the place stays without reports.
    sender->Z(4);
    Step(33, 3);
    EXPECT_EQ(s->X(), c.x);
    EXPECT_EQ(s->Y(), c.y);
    EXPECT_EQ(s->Z(), c.withSender ? 4.0f : 0.5f);
    // Frees unit 1 and the spell id for the next pass.
    Layer().Dispose();
    received.clear();
  }
}

TEST_F(SpellMirrorTest, BackLinksReadAsNoneOnceTheZoneRemovedTheObject) {
  AddUnit(1, 0, 7, 8);
  AddUnit(2, 1, 9, 9);
  // A spell bound to its target starts there, at (9, 9) and not at the (0, 0) of its event. The
  // last check of this test relies on that.
  ZoneSpell* s = AddSpell(Spell(MotionType::BindingTarget), {.sender = 1, .launcher = 1, .target = 2});
  ASSERT_NE(s->Sender(), nullptr);
  EXPECT_EQ(s->Target()->ObjectID(), 2u);
  // The spell stays in the layer while both units go. Its links must turn null with them, or the
  // next step would follow a unit the zone has dropped.
  Layer().ProcessMessage(New<RemoveObjectEvent>(1));
  Layer().ProcessMessage(New<RemoveObjectEvent>(2));
  EXPECT_EQ(s->Sender(), nullptr);
  EXPECT_EQ(s->Launcher(), nullptr);
  EXPECT_EQ(s->Target(), nullptr);
  Step(33);  // a bound spell without its unit keeps its place
  EXPECT_EQ(s->X(), 9);
}

TEST_F(SpellMirrorTest, ADestroyedMirrorReturnsItsTimer) {
  AddSpell(Spell(MotionType::AOE), {});
  // Counted while the spell still holds its timer. Nothing else keeps the mirror alive, so the
  // removal destroys it and the pool gains one.
  const int32_t idle = ZoneSpellTimeIntervalPool::Count();
  Layer().ProcessMessage(New<RemoveObjectEvent>(kSpellID));
  EXPECT_EQ(ZoneSpellTimeIntervalPool::Count(), idle + 1);
}

TEST_F(SpellMirrorTest, TargetEffectsGoToTheTargetOrItsPoint) {
  auto t = Spell(MotionType::Immovability);
  t->TargetEffects = Effects(2);
  AddUnit(5, 1, 3, 3);
  // Given both a target unit and a target point, the unit wins: both effects are addressed to it
  // and none is placed at (6, 7).
  AddSpell(t, {.direction = 0.25f, .target = 5, .hasTargetPos = true, .tx = 6, .ty = 7});
  EXPECT_EQ(UnitEffectsFor(5), 2);
  EXPECT_TRUE(PlaceEffects().empty());

  Layer().ProcessMessage(New<RemoveObjectEvent>(kSpellID));
  received.clear();
  ZoneSpell* s = AddSpell(t, {.direction = 0.25f, .hasTargetPos = true, .tx = 6, .ty = 7});
  const auto placed = PlaceEffects();
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0]->x, 6);
  EXPECT_EQ(placed[0]->y, 7);
  EXPECT_EQ(placed[0]->direction, 0.25f);
  // The effects come from the mirror's copied template, so the comparison goes through Info() and
  // not through t.
  EXPECT_EQ(placed[0]->effect, (*s->Info()->TargetEffects)[0]);

  Layer().ProcessMessage(New<RemoveObjectEvent>(kSpellID));
  received.clear();
  // With neither unit nor point there is nowhere to put the effects, although unit 5 is still in
  // the layer.
  AddSpell(t, {});
  EXPECT_TRUE(PlaceEffects().empty());
  EXPECT_EQ(UnitEffectsFor(5), 0);
}

// ---- events ----

TEST_F(SpellMirrorTest, APausedSpellDoesNotAge) {
  auto t = Spell(MotionType::AOE);
  t->BodySize = 1;
  ZoneSpell* s = AddSpell(t, {});
  Step(100, 2);
  const float size = s->RadiusSize();
  Layer().ProcessMessage(New<SpellPauseEvent>(kSpellID, true));
  EXPECT_TRUE(s->IsPause());
  // These 300 ms are not counted: 200 ms before the pause and 100 ms after it make the 300
  // expected below. Growth follows the same age, so the size stands still as well.
  Step(100, 3);
  EXPECT_EQ(s->PassTimeMS(), 200);
  EXPECT_EQ(s->RadiusSize(), size);
  Layer().ProcessMessage(New<SpellPauseEvent>(kSpellID, false));
  Step(100);
  EXPECT_EQ(s->PassTimeMS(), 300);
  EXPECT_GT(s->RadiusSize(), size);
}

TEST_F(SpellMirrorTest, LockAndForcedPositionEvents) {
  ZoneUnit* unit = AddUnit(3, 1, 8, 9);
  unit->Z(2);
  for (MotionType kind : {MotionType::SeekerSelectTarget, MotionType::SeekerMissile}) {
    SCOPED_TRACE(static_cast<int>(kind));
    ZoneSpell* s = AddSpell(Spell(kind), {.x = 1, .y = 1});
    Layer().ProcessMessage(New<SpellLockTargetEvent>(kSpellID, 3, 1, 1));
    ASSERT_NE(s->Target(), nullptr);
    // Locking puts a SeekerSelectTarget spell onto the unit at once, height included, while a
    // SeekerMissile keeps its place and has to fly there.
    const bool jumps = kind == MotionType::SeekerSelectTarget;
    EXPECT_EQ(s->X(), jumps ? 8 : 1);
    EXPECT_EQ(s->Z(), jumps ? 2 : 0);
    // There is no object 42, so the link becomes null and does not stay on unit 3.
    Layer().ProcessMessage(New<SpellLockTargetEvent>(kSpellID, 42, 1, 1));
    EXPECT_EQ(s->Target(), nullptr);

    int32_t synced = 0;
    s->AddOnSyncPos([&] { ++synced; });
    // A forced position sets the displayed place, the reported place and the direction together
    // and tells the sync listeners once.
    Layer().ProcessMessage(New<ObjectForceSyncPosEvent>(kSpellID, 5, 6, 1.25f));
    EXPECT_EQ(s->X(), 5);
    EXPECT_EQ(s->ServerPos().y, 6);
    EXPECT_EQ(s->Direction(), 1.25f);
    EXPECT_EQ(synced, 1);
    Layer().ProcessMessage(New<RemoveObjectEvent>(kSpellID));
  }
}

// ---- growth and lengths ----

TEST_F(SpellMirrorTest, AoeGrowthBySineAndLinearly) {
  struct Case {
    SpellShape shape;
    SpellTemplate::AoeMotionType growth;
    float half, end;  // size or length at 500 ms and 1000 ms
  };
  // Sine growth follows half a wave over the life: sin(pi / 2) gives the full 4 or 10 at 500 ms,
  // and sin(pi) gives 0 at 1000 ms. Round spells change their radius and strips their length.
  // Linear growth uses the speed of 10 per second, so 500 ms add 5 to the 4.
  const Case cases[] = {
      {SpellShape::Round, SpellTemplate::AoeMotionType::Sine, 4, 0},
      {SpellShape::Strip, SpellTemplate::AoeMotionType::Sine, 10, 0},
      {SpellShape::Round, SpellTemplate::AoeMotionType::Linear, 9, 14},  // 4 + 10 per second
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.shape) * 10 + static_cast<int>(c.growth));
    auto t = Spell(MotionType::AOE, c.shape);
    t->BodySize = 4;
    t->Distance = 10;
    t->AOEMType = c.growth;
    ZoneSpell* s = AddSpell(t, {});
    const bool length = c.shape == SpellShape::Strip;
    auto shown = [&] { return length ? s->Distance() : s->RadiusSize(); };
    Step(100, 5);
    EXPECT_NEAR(shown(), c.half, 1e-5f);
    EXPECT_EQ(length ? s->RadiusSize() : s->Distance(), length ? 4.0f : 10.0f);  // the other one stays
    Step(100, 5);
    // The tolerance matters at the end of the sine, because the sine of a float pi is not exactly
    // 0.
    EXPECT_NEAR(shown(), c.end, 1e-5f);
    Layer().ProcessMessage(New<RemoveObjectEvent>(kSpellID));
  }
}

TEST_F(SpellMirrorTest, StripRayTouchEndStopsAtTheNearestAttackableUnit) {
  struct Body {
    uint8_t force;
    float x, y;
    bool active;
  };
  struct Case {
    const char* name;
    std::vector<Body> bodies;
    float length;
  };
  // A unit is hit when its centre is within half the width plus its hit radius of the ray: 2 / 2 +
  // 1 = 2, so y = 1.5 touches and 2.5 does not. The length then runs to the unit's centre, about
  // 4.27 for (4, 1.5). In the last case the farther unit is added first, so the order of adding
  // cannot pass for the distance.
  const Case cases[] = {
      {"nothing on the ray", {}, 10},
      {"enemy on the ray", {{1, 4, 0, true}}, 4},
      {"ally on the ray", {{0, 4, 0, true}}, 10},
      {"enemy beside the ray", {{1, 4, 2.5f, true}}, 10},
      {"enemy touching the ray's side", {{1, 4, 1.5f, true}}, CMath::getDistance(0, 0, 4, 1.5f)},
      {"inactive enemy", {{1, 4, 0, false}}, 10},
      {"enemy beyond the end", {{1, 14, 0, true}}, 10},
      {"nearest of two", {{1, 7, 0, true}, {1, 3, 0.5f, true}}, CMath::getDistance(0, 0, 3, 0.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The spell gets its side from this unit: force 0 makes the bodies of force 1 attackable and
    // those of force 0 not.
    AddUnit(1, 0, 0, -5);  // the launcher, off the ray
    uint32_t id = 10;
    for (const Body& b : c.bodies) AddUnit(id++, b.force, b.x, b.y, 0, b.active);
    auto t = Spell(MotionType::Immovability, SpellShape::StripRayTouchEnd);
    t->Distance = 10;
    t->RectWide = 2;
    ZoneSpell* s = AddSpell(t, {.launcher = 1});
    // The length is measured during an update, so one step has to pass before it can be read.
    Step(33);
    EXPECT_FLOAT_EQ(s->Distance(), c.length);
    Layer().Dispose();
  }
}

TEST_F(SpellMirrorTest, LineShapesMeasureToTheirEnd) {
  AddUnit(2, 1, 3, 4);
  // From (0, 0) to (3, 4) the line is 5 long, below the template's 20. Once the target is removed
  // there is no end to measure to, and the length drops to 0.
  auto toTarget = Spell(MotionType::Immovability, SpellShape::LineToTarget);
  toTarget->Distance = 20;
  ZoneSpell* s = AddSpell(toTarget, {.target = 2});
  Step(33);
  EXPECT_FLOAT_EQ(s->Distance(), 5);
  EXPECT_FLOAT_EQ(s->Direction(), CommonLang::MathAtan2F(4, 3));
  Layer().ProcessMessage(New<RemoveObjectEvent>(2));
  Step(33);
  EXPECT_EQ(s->Distance(), 0);
  Layer().ProcessMessage(New<RemoveObjectEvent>(kSpellID));

  auto toStart = Spell(MotionType::Immovability, SpellShape::LineToStart);
  toStart->Distance = 2;
  s = AddSpell(toStart, {});
  // The report puts the spell 6 away from its start at (0, 0). The line is cut to 2 and points
  // back to the start, along negative y.
  Report(kSpellID, 0, 6);
  Step(33);
  EXPECT_EQ(s->Distance(), 2);  // capped by the length
  EXPECT_FLOAT_EQ(s->Direction(), CommonLang::MathAtan2F(-6, 0));
}

// ---- line flight ----

TEST_F(SpellMirrorTest, LineFlyLaunchPointAndDirection) {
  struct Case {
    const char* name;
    MotionType kind;
    bool offset;
    float senderDirection;
    float spellDirection;
    float flyX, flyY;  // the displayed point after the launch
    float launchDirection;
  };
  const float pi = CMath::kPi;
  // The target stands at (-11, 2) with a body height of 0.5.
  const float aim = CMath::OpitimizeRadians(CommonLang::MathAtan2F(2.5f - 2.0f, -11.0f + 1.0f));
  const float aimRight = CMath::OpitimizeRadians(CommonLang::MathAtan2F(2.5f - 2.0f, -11.0f - 1.0f));
  // With an offset the displayed point lies 1 to the side the sender faces, at y 2. From (-1, 2)
  // the aim at (-11, 2.5) is about 0.05 off pi, close enough to replace a spell direction of pi. A
  // direction of pi - 0.6 is about 0.55 away from the aim and stays. The sender faces pi in both
  // cases, so the spell's own direction is what the aim is held against. The yoyo's pi - 0.1 is
  // close too, so there the kind decides.
  const Case cases[] = {
      {"no offset takes the spell's direction", MotionType::Straight, false, 0, 0.3f, 0, 0, 0.3f},
      {"sender facing left", MotionType::Straight, true, pi, pi, -1, 2, aim},
      {"sender facing right", MotionType::Straight, true, 0.5f, pi, 1, 2, aimRight},
      {"aim too far off the facing", MotionType::Straight, true, pi, pi - 0.6f, -1, 2, pi - 0.6f},
      {"yoyo keeps its direction", MotionType::Yoyo, true, pi, pi - 0.1f, -1, 2, pi - 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZoneUnit* sender = AddUnit(1, 0, 0, 0);
    sender->SetDirection(c.senderDirection, false);
    AddUnit(2, 1, -11, 2, 0.5f);
    auto t = Spell(c.kind);
    t->UseLaunchOffset = c.offset;
    t->BodySize = 1;
    ZoneSpell* s = AddSpell(t, {.direction = c.spellDirection, .height = 2, .sender = 1, .target = 2});
    EXPECT_FLOAT_EQ(s->X(), c.flyX);
    EXPECT_FLOAT_EQ(s->Y(), c.flyY);
    EXPECT_FLOAT_EQ(s->FlyTypeLaunchDirection(), c.launchDirection);
    EXPECT_FLOAT_EQ(s->Direction(), c.kind == MotionType::Straight ? c.launchDirection : c.spellDirection);
    Layer().Dispose();
  }
}

TEST_F(SpellMirrorTest, LineFlySpellsFlyOneStepPerPositionReport) {
  struct Case {
    const char* name;
    MotionType kind;
    float parabola;
    bool flies;  // false: the displayed point takes the report
  };
  const Case cases[] = {
      {"straight", MotionType::Straight, 0, true},
      {"missile", MotionType::Missile, 0, true},
      {"straight with an arc", MotionType::Straight, 3, false},
      {"rebound", MotionType::Rebound, 0, false},
      {"not a line fly", MotionType::Cannon, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddUnit(2, 1, 40, 30);
    auto t = Spell(c.kind);
    t->ParabolaHeight = c.parabola;
    ZoneSpell* s = AddSpell(t, {.direction = 0.3f, .target = 2});
    int32_t synced = 0;
    s->AddOnSyncPos([&] { ++synced; });
    // Sets the interval to 100 ms, so a report flies 10 * 0.1 = 1. No step follows between the two
    // reports, which shows that the report itself moves the display.
    Step(100);
    float x = 0, y = 0;
    for (int i = 0; i < 2; ++i) {
      Report(kSpellID, 50, -50);
      // The expected point is built with MathVector calls, one step of 1 per report: the missile
      // heads for its target at (40, 30), the others go along 0.3. Cases that do not fly leave x
      // and y unused.
      if (c.kind == MotionType::Missile) {
        MathVector::moveTo(x, y, 40, 30, 0.3f, 1.0f);
      } else {
        MathVector::movePolar(x, y, 0.3f, 1.0f);
      }
      EXPECT_EQ(s->X(), c.flies ? x : 50);
      EXPECT_EQ(s->Y(), c.flies ? y : -50);
    }
    // The reported place is kept in all cases, also where the display flies on its own, and
    // listeners hear of both reports.
    EXPECT_EQ(s->ServerPos().x, 50);
    EXPECT_EQ(synced, 2);
    Layer().Dispose();
  }
}

TEST_F(SpellMirrorTest, YoyoFliesOutWaitsAndComesBack) {
  auto t = Spell(MotionType::Yoyo);
  t->TimeMSYoyoForward = 200;
  t->TimeMSYoyoWait = 100;
  ZoneSpell* s = AddSpell(t, {});
  Step(100);
  // The way out takes up the first 200 ms, but the report that reaches 200 already counts as
  // waiting, and so does the one at 300. That leaves a single step outward. From 400 ms on the
  // spell flies back by 1 per report, and it does not stop at its start.
  const float expected[] = {1, 1, 1, 0, -1};  // flown 100 ... 500 ms
  for (float x : expected) {
    Report(kSpellID, 0, 0);
    EXPECT_NEAR(s->X(), x, 1e-5f);
  }
}

// ---- key frames ----

TEST_F(SpellMirrorTest, HitIntervalEffectsWhileKeyFramesRemain) {
  struct Case {
    const char* name;
    std::function<void(SpellTemplate&)> change;
    int32_t effects;
  };
  // The first step fires at once, then 200 ms have to pass again, so three firings with 2 effects
  // each make 6. The firing at 500 ms still happens, in the same step that uses up the last key
  // frame.
  const Case cases[] = {
      {"fires at 100, 300 and 500 ms", [](SpellTemplate&) {}, 6},
      {"hits on explosion", [](SpellTemplate& t) { t.HitOnExplosion = true; }, 0},
      {"no hit interval", [](SpellTemplate& t) { t.HitIntervalMS = 0; }, 0},
      {"missile", [](SpellTemplate& t) { t.MType = MotionType::Missile; }, 0},
      {"line to start", [](SpellTemplate& t) { t.BodyShape = SpellShape::LineToStart; }, 0},
      {"no key frames", [](SpellTemplate& t) { t.KeyFrames = nullptr; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = Spell(MotionType::Immovability);
    t->KeyFrames = New<CommonLang::List<Ref<SpellTemplate::KeyFrame>>>();
    // The frames go in out of order and carry no effects of their own, so what is counted below
    // comes from the interval frame.
    for (int32_t ms : {500, 0}) {
      auto frame = New<SpellTemplate::KeyFrame>();
      frame->FrameMS = ms;
      t->KeyFrames->Add(frame);
    }
    t->HitIntervalMS = 200;
    t->HitIntervalKeyFrame = New<SpellTemplate::KeyFrame>();
    t->HitIntervalKeyFrame->Effects = Effects(2);
    // Applied last, so a case can override anything set above, including the list of key frames.
    c.change(*t);
    ZoneSpell* s = AddSpell(t, {});
    Step(100, 8);
    EXPECT_EQ(UnitEffectsFor(kSpellID), c.effects);
    if (c.effects > 0) {
      // Both frames have been used up after 800 ms, which is why 700 ms did not fire again.
      EXPECT_EQ(s->KeyFramesCount(), 0);
    }
    Layer().ProcessMessage(New<RemoveObjectEvent>(kSpellID));
    received.clear();
  }
}

// ---- height ----

TEST_F(SpellMirrorTest, HeightRulesByKind) {
  struct Case {
    const char* name;
    MotionType kind;
    std::function<void(SpellTemplate&, Launch&)> change;
    bool reportHalfWay;  // a position report at (5, 0) before the step
    float z;             // at half life, launched at height 2
  };
  const auto none = [](SpellTemplate&, Launch&) {};
  // An arc of 4 is at its top at half life: 2 + 4 = 6. With the target 5 away and a full distance
  // of 20, it shrinks to 4 * 5 / 20 = 1, giving 3. A straight spell is half way down: (2 + 0) / 2
  // = 1 to the ground, (2 + 0.5) / 2 = 1.25 to the target. The cannon has covered 5 of 10, so half
  // of its 2 is left.
  const Case cases[] = {
      {"immovability floats at its height", MotionType::Immovability, none, false, 2},
      {"with an arc", MotionType::Immovability,
       [](SpellTemplate& t, Launch&) { t.ParabolaHeight = 4; }, false, 6},
      {"arc scaled by the distance", MotionType::AOE,
       [](SpellTemplate& t, Launch& l) {
         t.ParabolaHeight = 4;
         t.ParabolaMaxDistance = 20;
         l.target = 2;  // 5 away: a quarter of the arc's full distance
       },
       false, 3},
      {"straight toward the ground", MotionType::Straight, none, false, 1},
      {"straight toward the target's half", MotionType::Straight, [](SpellTemplate&, Launch& l) { l.target = 2; },
       false, 1.25f},
      {"cannon by travel", MotionType::Cannon,
       [](SpellTemplate&, Launch& l) {
         l.hasTargetPos = true;
         l.tx = 10;
       },
       true, 1},
      {"binding at the sender's height", MotionType::Binding, [](SpellTemplate&, Launch& l) { l.sender = 2; },
       false, 3},
      {"others unchanged", MotionType::SeekerSelectTarget, none, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Serves as target or as sender, depending on the case. A straight spell goes for half the
    // body height, 0.5, and does not add the Z of 3, which shows up when the spell is bound to
    // this unit.
    ZoneUnit* target = AddUnit(2, 1, 5, 0, 1);  // body height 1
    target->Z(3);
    auto t = Spell(c.kind);
    Launch l{.height = 2};
    c.change(*t, l);
    ZoneSpell* s = AddSpell(t, l);
    // Has to come between AddSpell and the step: the cannon's height is worked out from the way
    // covered, so the spell must already stand at 5.
    if (c.reportHalfWay) Report(kSpellID, 5, 0);
    Step(500);
    EXPECT_FLOAT_EQ(s->Z(), c.z);
    Layer().Dispose();
  }
}

// ---- client-driven motion ----

TEST_F(SpellMirrorTest, ClientMotionByKind) {
  struct Case {
    const char* name;
    MotionType kind;
    std::function<void(SpellTemplate&, Launch&)> change;
    float x, y, direction;  // after two 100 ms steps (a step of 1)
  };
  const auto none = [](SpellTemplate&, Launch&) {};
  // A report at (8, 0) comes before the steps; the sender stands at (3, 4)
  // facing 1, the target at (0, 10).
  const float toTarget = CommonLang::MathAtan2F(10, 0);
  // The orbit point lies 2 from the sender at (3, 4) along its facing of 1, at about (4.08, 5.68).
  float ox = 3, oy = 4;
  MathVector::movePolar(ox, oy, 1.0f, 2.0f);
  // Two steps of 1 take the straight spell to x = 2 and the seeker to (0, 2). A binding spell
  // without a sender closes half of the gap to the reported 8 per step. The rotating area turns by
  // 2 * 0.2 = 0.4 and shows the reported place. The chain stands on its sender and points from (3,
  // 4) to (0, 10), hence the 6 and -3.
  const Case cases[] = {
      {"immovability takes the report", MotionType::Immovability, none, 8, 0, 0},
      {"straight along its start direction", MotionType::Straight, none, 2, 0, 0},
      {"binding to the sender", MotionType::Binding,
       [](SpellTemplate& t, Launch& l) {
         l.sender = 1;
         t.IsBindingDirection = true;
       },
       3, 4, 1},
      {"binding on an orbit", MotionType::Binding,
       [](SpellTemplate& t, Launch& l) {
         l.sender = 1;
         t.IsBindingDirection = true;
         t.IsBindingOrbit = true;
         t.OrbitDistance = 2;
       },
       ox, oy, 1},
      {"binding without a sender closes in", MotionType::Binding, none, 6, 0, 0},  // 0 -> 4 -> 6
      {"missile only turns to its target", MotionType::Missile, [](SpellTemplate&, Launch& l) { l.target = 2; }, 0,
       0, toTarget},
      {"seeker moves to its target", MotionType::SeekerMissile,
       [](SpellTemplate& t, Launch& l) {
         l.target = 2;
         // The seeker is launched facing along x, and with 0 here it still heads straight for the
         // target instead of flying a curve.
         t.SeekingTurningAngleSEC = 0;
       },
       0, 2, toTarget},
      {"rotating area", MotionType::AOE, [](SpellTemplate& t, Launch&) { t.RotateSpeedSEC = 2; }, 8, 0, 0.4f},
      {"chain follows its sender", MotionType::Chain,
       [](SpellTemplate&, Launch& l) {
         l.sender = 1;
         l.target = 2;
       },
       3, 4, CommonLang::MathAtan2F(6, -3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The mode decides whether reports or the client's own steps move a spell, so it is set before
    // the spell arrives.
    Layer().ActorSyncMode(SyncMode::MoveByClient_PreSkillByClient);
    AddUnit(1, 0, 3, 4)->SetDirection(1.0f, false);
    AddUnit(2, 1, 0, 10);
    auto t = Spell(c.kind);
    Launch l{};
    c.change(*t, l);
    ZoneSpell* s = AddSpell(t, l);
    const float bound = s->X();  // a binding kind starts at its unit
    Report(kSpellID, 8, 0);
    EXPECT_EQ(s->X(), bound);  // reports do not move it in these modes
    // The reported place takes effect here, in the updates, for the kinds that follow it.
    Step(100, 2);
    EXPECT_NEAR(s->X(), c.x, 1e-5f);
    EXPECT_NEAR(s->Y(), c.y, 1e-5f);
    EXPECT_NEAR(s->Direction(), c.direction, 1e-5f);
    Layer().Dispose();
  }
}

}  // namespace
}  // namespace CommonAIClient
