// EditorScene: built from scene 1 of the small editor data root.

#include "zone/editor/editor_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "zone/data/item_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/editor/area_data.h"
#include "zone/editor/decoration_data.h"
#include "zone/editor/editor_templates.h"
#include "zone/editor/item_data.h"
#include "zone/editor/player_start_ability_data.h"
#include "zone/editor/point_data.h"
#include "zone/editor/region_data.h"
#include "zone/editor/scene_data.h"
#include "zone/editor/unit_data.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/instance/zone_region.h"
#include "zone/instance/zone_way_point.h"
#include "zone/units/i_guard_unit.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/zone_events.h"
#include "zone/triggers/zone_event_trigger_collection.h"
#include "zone/units/instance_unit.h"
#include "tolvane_paths.h"

namespace CommonAI::Zone::ZoneEditor {
namespace {

using CommonLang::Array;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

// Counts how often a zone was prepared by it.
class CountingSceneProperties : public CommonLang::Object, public ISceneProperties {
 public:
  void OnInit(Instance::InstanceZone& zone) override {
    // The count shows how often the hook ran, and the attribute shows that it was given the
    // scene's own zone.
    ++inits;
    zone.SetAttribute("prepared", true);
  }
  // A clone starts again at zero, so a test that reads the count from its own object also learns
  // that the scene called that object and not a clone.
  Ref<CommonLang::Object> Clone() const override { return New<CountingSceneProperties>(); }
  void WriteExternal(CommonLang::IOutputStream&) override {}
  void ReadExternal(CommonLang::IInputStream&) override {}
  int inits = 0;
};

// A unit that reports a snapshot, so that its add event carries one.
class SnapshotUnit : public Instance::InstanceUnit {
 public:
  SnapshotUnit(CreateKey key, Instance::InstanceZone& zone, const Ref<UnitInfo>& info, const Str& name,
               uint8_t force, int32_t level)
      : InstanceUnit(key, zone, info, name, force, level) {}
  // Fills in the ID and name but leaves the alias empty, so an alias found in an add event must
  // have been put there by the scene.
  Ref<SyncObjectInfo> GenSyncInfo(bool) override {
    auto sync = New<SyncUnitInfo>();
    sync->ObjectID = ID();
    sync->Name = Name();
    return sync;
  }
};

// Replaces the unit creation step, so units made from records by AddEditUnit are SnapshotUnits.
class SnapshotScene : public EditorScene {
 public:
  using EditorScene::EditorScene;
  Ref<Instance::InstanceUnit> CreateUnit(const Ref<UnitInfo>& info, const Str& name, uint8_t force,
                                         int32_t level) override {
    return Instance::InstanceUnit::Create<SnapshotUnit>(*this, info, name, force, level);
  }
};

// Records which Init hook a record reached.
class HookScene : public EditorScene {
 public:
  using EditorScene::EditorScene;
  // Each hook adds one letter, so the string shows the order of the calls as well as which hooks
  // ran.
  void InitEditPoint(const Ref<PointData>&) override { hooks += 'p'; }
  void InitEditRegion(const Ref<RegionData>&) override { hooks += 'r'; }
  void InitEditArea(const Ref<AreaData>&) override { hooks += 'a'; }
  std::string hooks;
};

// A guard that records where it was sent.
class RecordingGuard : public Instance::InstanceUnit, public Instance::IGuardUnit {
 public:
  RecordingGuard(CreateKey key, Instance::InstanceZone& zone)
      : InstanceUnit(key, zone, New<UnitInfo>(), "guard", 0, 0) {}
  // A null target is stored too, which lets a test tell "sent to nothing" from "not called".
  void AttackTo(Instance::ZoneWayPoint* start) override { sent.push_back(start); }
  void SetOrginPosition(float, float) override {}
  void PatrolWith(Instance::ZoneWayPoint*, int32_t, int32_t) override {}
  bool FollowAndAttack(Instance::InstanceUnit*, Helper::AttackReason) override { return false; }
  void GuardUnit(Instance::InstanceUnit*) override {}
  // Plain pointers without ownership: the way points must outlive the checks that compare them.
  std::vector<Instance::ZoneWayPoint*> sent;
};

const std::string kRoot = std::string(TOLVANE_TESTDATA) + "/zone/editor_min";

// The XML root, read with binary loading off (its scenes keep their units
// only in the XML form).
class EditorSceneTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so the loader and its catalogue are new each time.
  // Tests may add templates or change stored ones without affecting each other.
  void SetUp() override {
    EditorTemplates::DEFAULT_LOAD_FROM_BIN = false;
    loader = std::make_unique<EditorTemplates>(Str(kRoot), &TemplateManager::MessageCodec());
    ASSERT_TRUE(loader->LoadAllTemplates().Ok());
    EditorTemplates::DEFAULT_LOAD_FROM_BIN = true;
  }
  // A fresh copy of scene 1, so tests may change its records.
  Ref<SceneData> Scene1() {
    // The flag is static and shared by every loader in the process, so it is off only around the
    // load.
    EditorTemplates::DEFAULT_LOAD_FROM_BIN = false;
    auto scene = loader->LoadScene(1, false, false, true);
    EditorTemplates::DEFAULT_LOAD_FROM_BIN = true;
    return scene;
  }
  // Goes through the factory, as a caller outside the tests would. Tests that need one of the
  // scene subclasses above construct it directly instead, because the factory chooses the class
  // itself.
  Ref<EditorScene> MakeScene(const Ref<SceneData>& data, int32_t seed = 7) {
    return TemplateManager::Factory().CreateEditorScene(loader->Templates(), nullptr, data, seed);
  }
  // Scenes are built on this loader's template catalogue. As a fixture member it outlives the
  // scenes that a test body holds in local variables.
  std::unique_ptr<EditorTemplates> loader;
};

TEST_F(EditorSceneTest, FactoryBuildsTheSceneSizedFromItsData) {
  const auto data = Scene1();
  ASSERT_NE(data, nullptr);
  const auto scene = MakeScene(data);
  ASSERT_NE(scene, nullptr);
  // MakeScene passes neither number, so both must be worked out from the scene record or supplied
  // by the factory.
  EXPECT_EQ(scene->MaxUnitCount(), 40);
  EXPECT_EQ(scene->SpaceDivSize(), 9);
  // Compares pointers: the scene keeps the given record itself, so later changes to the record are
  // visible to it.
  EXPECT_EQ(scene->Data(), data);
  EXPECT_EQ(scene->SyncSceneLevel(data), data);
}

TEST_F(EditorSceneTest, PropertyBlockPreparesTheZoneOnceAndSetRetargets) {
  auto data = Scene1();
  auto props = New<CountingSceneProperties>();
  // The same block is later put into the second record, so a second preparation would raise this
  // one counter to 2.
  data->Properties = props;
  const auto scene = MakeScene(data);
  EXPECT_EQ(props->inits, 1);
  EXPECT_TRUE(scene->GetAttributeAs<bool>("prepared"));

  auto other = Scene1();
  other->MaxUnit = 12;
  other->Properties = props;
  // Set swaps the record of a living scene: the unit limit follows the new data, 12 instead of 40,
  // but the property block is not run again although the new record carries one.
  scene->Set(&loader->Templates(), nullptr, other, 9, 5);
  EXPECT_EQ(scene->Data(), other);
  EXPECT_EQ(scene->MaxUnitCount(), 12);
  EXPECT_EQ(props->inits, 1);  // not called again
  EXPECT_THROW(scene->Set(&loader->Templates(), nullptr, nullptr, 9, 5), CommonLang::ArgumentNullException);

  // A scene without a property block is fine.
  auto bare = Scene1();
  bare->Properties = nullptr;
  EXPECT_NE(MakeScene(bare), nullptr);
}

TEST_F(EditorSceneTest, ReportFramesMarkLogicFramesByTheScale) {
  // Frames count from 1, and a frame is marked when its number modulo the scale is 1. Scale 2
  // marks 1, 3 and 5, and scale 3 marks 1 and 4.
  const struct {
    int32_t scale;
    std::string marks;  // frames 1 to 6
  } cases[] = {
      {2, "101010"},
      {3, "100100"},
      {1, "000000"},  // n mod 1 is never 1
      {0, "100000"},  // no scale: only the first frame
  };
  for (const auto& c : cases) {
    // The frame count runs on for the life of a scene, so each scale needs a new one to start at
    // frame 1.
    const auto scene = MakeScene(Scene1());
    scene->SetFrameScale(c.scale);
    std::string marks;
    for (int i = 0; i < 6; ++i) {
      scene->UpdateReport(33);
      // Read after UpdateReport, which moves the count forward: the first mark belongs to frame 1,
      // not to frame 0.
      marks += scene->IsLogicFrame() ? '1' : '0';
    }
    EXPECT_EQ(marks, c.marks) << "scale " << c.scale;
    EXPECT_EQ(scene->Frame(), 6);
    EXPECT_EQ(scene->Tick(), 6u);  // the zone's report tick ran too
  }
  // A plain tick counts no report frame.
  const auto scene = MakeScene(Scene1());
  // Update moves the zone's tick only, while UpdateReport moves both counters.
  scene->Update(33);
  EXPECT_EQ(scene->Frame(), 0);
  EXPECT_EQ(scene->Tick(), 1u);
}

TEST_F(EditorSceneTest, UnitRecordsBecomeUnitsWithTheirAliasTagAttributesAndPause) {
  auto data = Scene1();
  const Ref<UnitData> hero = (*data->Units)[0];
  const Ref<UnitData> boss = (*data->Units)[1];
  // The records are changed before AddEditUnit, which copies their settings onto the unit. Enable
  // = false has to show up as a paused unit.
  boss->Enable = false;
  boss->UnitTag = "guard";
  // Constructed directly and not by the factory, since the add events checked below need units
  // that report a snapshot.
  auto scene = New<SnapshotScene>(&loader->Templates(), nullptr, data, 9, 7);
  scene->AddEditUnit(hero);
  scene->AddEditUnit(boss);

  const auto& units = scene->AllUnits();
  // The units are present at once, without an update in between, and in the order in which they
  // were added.
  ASSERT_EQ(units.Count(), 2);
  Instance::InstanceUnit& h = *units[0];
  Instance::InstanceUnit& b = *units[1];
  EXPECT_EQ(h.Name(), "hero");
  EXPECT_FALSE(h.IsPaused());
  EXPECT_EQ(b.Name(), "gob1");
  EXPECT_EQ(b.Info()->ID, 1002);
  EXPECT_EQ(b.Force(), 1);
  EXPECT_FLOAT_EQ(b.X(), 13.5f);
  EXPECT_FLOAT_EQ(b.Y(), 8.5f);
  EXPECT_TRUE(b.IsPaused());
  EXPECT_EQ(b.Alias(), "Boss");
  EXPECT_EQ(b.UnitTag(), "guard");
  // Attribute values taken from record texts stay strings: "10" is not turned into a number.
  EXPECT_EQ(b.GetAttributeAs<Str>("hp"), "10");
  EXPECT_EQ(b.GetAttributeAs<Str>("a"), "b");
  // The record itself is attached under this key, so code that holds the unit can get back to the
  // very object it was made from.
  EXPECT_EQ(b.GetAttributeAs<Ref<UnitData>>("UnitData"), boss);

  // Both add events are queued (beside the pause notice); the boss's
  // snapshot shows its alias.
  std::vector<Ref<AddUnitEvent>> adds;
  // The queue also holds other kinds of event, so add events are picked by class and not by
  // position.
  for (const auto& e : scene->SendingEvents())
    if (auto add = std::dynamic_pointer_cast<AddUnitEvent>(e)) adds.push_back(add);
  ASSERT_EQ(adds.size(), 2u);
  ASSERT_NE(adds[1]->Sync, nullptr);
  // The unit's snapshot had no alias, so the scene must write it into the event as well as onto
  // the unit.
  EXPECT_EQ(adds[1]->Sync->Alias, "Boss");
  EXPECT_EQ(adds[1]->Sync->ObjectID, b.ID());
  ASSERT_NE(adds[0]->Sync, nullptr);
  // The first unit's record has no alias, and its snapshot must not pick up the other unit's.
  EXPECT_TRUE(adds[0]->Sync->Alias.IsNullOrEmpty());
}

TEST_F(EditorSceneTest, ItemRecordsBecomeItemsWithTheirAliasAndAttributes) {
  auto tmpl = New<ItemTemplate>();
  tmpl->ID = 5001;
  tmpl->Name = "potion";
  // The record names its template by ID only, so the template must be in the catalogue before
  // AddEditItem looks it up.
  loader->Templates().addItem(tmpl);
  auto scene = MakeScene(Scene1());
  auto record = New<ItemData>();
  record->ItemTemplateID = 5001;
  record->Name = "chest";
  record->Alias = "Loot";
  record->X = 4.0f;
  record->Y = 5.0f;
  record->Force = 2;
  // One text holds one attribute. The blanks around the equals sign are cut off, giving the key
  // "gold" and the value "3".
  record->Attributes = New<Array<Str>>(1);
  (*record->Attributes)[0] = "gold = 3";
  scene->AddEditItem(record);

  // A count of 1 also shows that building the scene places none of the unit records that scene 1
  // contains; they are added by separate calls.
  ASSERT_EQ(scene->AllObjectsCount(), 1);
  auto* item = dynamic_cast<Instance::InstanceItem*>(scene->AllObjects()[0].get());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Name(), "chest");
  EXPECT_EQ(item->Alias(), "Loot");
  EXPECT_EQ(item->Force(), 2);
  EXPECT_FLOAT_EQ(item->X(), 4.0f);
  EXPECT_EQ(item->GetAttributeAs<Str>("gold"), "3");
  ASSERT_EQ(scene->SendingEvents().size(), 1u);
  // No subclass is needed here as it was for units: an item's add event carries a snapshot by
  // itself.
  const auto add = std::dynamic_pointer_cast<AddItemEvent>(scene->SendingEvents()[0]);
  ASSERT_NE(add, nullptr);
  ASSERT_NE(add->Sync, nullptr);
  EXPECT_EQ(add->Sync->Alias, "Loot");
}

TEST_F(EditorSceneTest, UnknownTemplatesAddNothing) {
  auto data = Scene1();
  auto scene = New<SnapshotScene>(&loader->Templates(), nullptr, data, 9, 7);
  auto unit = New<UnitData>();
  // No template has this ID, so the record is dropped without an exception, and so is the null
  // record after it.
  unit->UnitTemplateID = 999;
  scene->AddEditUnit(unit);
  scene->AddEditUnit(nullptr);
  auto item = New<ItemData>();
  item->ItemTemplateID = 999;
  scene->AddEditItem(item);
  EXPECT_EQ(scene->AllObjectsCount(), 0);
  // A dropped record must not leave an add event behind, or receivers would hear of an object that
  // does not exist.
  EXPECT_TRUE(scene->SendingEvents().empty());
}

TEST_F(EditorSceneTest, BindEditAbilityRoutesByRecordClass) {
  // The scene's overridden hooks only note the call, so empty records are enough and nothing gets
  // placed in the zone.
  auto scene = New<HookScene>(&loader->Templates(), nullptr, Scene1(), 9, 7);
  scene->BindEditAbility(New<PointData>());
  scene->BindEditAbility(New<RegionData>());
  scene->BindEditAbility(New<AreaData>());
  scene->BindEditAbility(New<UnitData>());
  scene->BindEditAbility(New<DecorationData>());
  scene->BindEditAbility(nullptr);
  // One letter for each of the first three records, in call order. The unit, the decoration and
  // the null reach none of these hooks.
  EXPECT_EQ(scene->hooks, "pra");
}

TEST_F(EditorSceneTest, StartPointTriggerSendsItsGuardOnActivation) {
  const auto scene = MakeScene(Scene1());
  auto point = New<PointData>();
  point->Name = "p1";
  auto wayPoint = New<Instance::ZoneWayPoint>(*scene, *point);
  auto regionData = New<RegionData>();
  auto region = New<Instance::ZoneRegion>(*scene, *regionData);
  auto guardA = Instance::InstanceUnit::Create<RecordingGuard>(*scene);
  auto guardB = Instance::InstanceUnit::Create<RecordingGuard>(*scene);
  {
    // The guard is passed twice because it is both the unit whose activation is awaited and the
    // guard that gets sent.
    EditorScene::StartPointTrigger toPoint(*guardA, *guardA, wayPoint);
    EditorScene::StartPointTrigger toRegion(*guardB, *guardB, region);
    // Both triggers listen to the same callback of the scene, so each has to compare the activated
    // unit with its own.
    scene->cb_unitActivatedCallBack(*guardA);  // only A's trigger answers
    ASSERT_EQ(guardA->sent.size(), 1u);
    EXPECT_EQ(guardA->sent[0], wayPoint.get());
    EXPECT_TRUE(guardB->sent.empty());
    scene->cb_unitActivatedCallBack(*guardB);  // a region is no way point
    ASSERT_EQ(guardB->sent.size(), 1u);
    // The trigger still calls AttackTo for a region, with null as the way point, so a guard must
    // accept null there.
    EXPECT_EQ(guardB->sent[0], nullptr);
  }
  // Destroyed triggers listen no more.
  scene->cb_unitActivatedCallBack(*guardA);
  // The block above has ended and destroyed both triggers. A count of 2 would mean that the
  // callback still reached one of them.
  EXPECT_EQ(guardA->sent.size(), 1u);
}

TEST_F(EditorSceneTest, NullSceneIsRefused) {
  EXPECT_THROW(MakeScene(nullptr), CommonLang::ArgumentNullException);
}

TEST_F(EditorSceneTest, DisposingLetsGoOfTheSceneAndTheEventScripts) {
  const auto scene = MakeScene(Scene1());
  auto events = New<EventTrigger::ZoneEventTriggerCollection>(scene.get());
  scene->SetZoneEvents(events);
  // The test's own reference keeps the object alive after Dispose, so the getters can still be
  // called and must give null.
  scene->Dispose();
  EXPECT_EQ(scene->Data(), nullptr);
  EXPECT_EQ(scene->ZoneEvents(), nullptr);
}

TEST_F(EditorSceneTest, BindAttributesSplitsAtTheFirstTwoEquals) {
  const auto scene = MakeScene(Scene1());
  // Worked through: "hp = 10" gives hp and "10". "a=b=c" gives a and "b", and the third part is
  // dropped. "word" has no equals sign and adds nothing. " key =" gives an empty value, and "=x"
  // is stored under the empty key.
  auto texts = New<Array<Str>>(6);
  (*texts)[0] = "hp = 10";
  (*texts)[1] = "word";
  (*texts)[2] = "a=b=c";
  (*texts)[3] = Str();  // a null text is skipped
  (*texts)[4] = " key =";
  (*texts)[5] = "=x";
  // A static method that takes its target as an argument. The scene serves as the target here
  // because zones hold attributes just as units and items do.
  EditorScene::BindAttributes(texts, *scene);
  EXPECT_EQ(scene->GetAttributeAs<Str>("hp"), "10");
  EXPECT_EQ(scene->GetAttributeAs<Str>("a"), "b");
  EXPECT_FALSE(scene->IsAttribute("word"));
  EXPECT_EQ(scene->GetAttributeAs<Str>("key"), "");
  EXPECT_EQ(scene->GetAttributeAs<Str>(""), "x");

  EditorScene::BindAttributes(nullptr, *scene);  // does nothing
}

TEST_F(EditorSceneTest, TestTemplateIsAPlayerTypeCopy) {
  const auto scene = MakeScene(Scene1());
  // The fixture's test actor is a player already; make the stored one a
  // monster to see the copy change and the original stay.
  const Ref<UnitInfo> stored = loader->Templates().getUnit(1001);
  // getUnit hands out the stored object itself, so changing the type below changes the catalogue.
  // That is what lets the test compare the copy with its original.
  ASSERT_NE(stored, nullptr);
  stored->UType = UnitInfo::UnitType::TYPE_MONSTER;
  const auto storedType = stored->UType;

  Ref<UnitInfo> info;
  Ref<PlayerStartAbilityData> start;
  CommonLang::Random random(3);
  // Both results come back through reference arguments. A random source is passed here and null in
  // the next test, and either is accepted.
  ASSERT_TRUE(scene->TryGetTestTemplate(info, start, &random));
  ASSERT_NE(info, nullptr);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(info->ID, 1001);
  EXPECT_EQ(info->UType, UnitInfo::UnitType::TYPE_PLAYER);
  // The type is changed on a copy. Were it set on the stored template, each later use of unit 1001
  // would turn into a player.
  EXPECT_NE(info, stored);
  EXPECT_EQ(stored->UType, storedType);
  EXPECT_EQ(start->TestActorTemplateID, 1001);

  Ref<PlayerStartAbilityData> regionStart;
  const auto region = scene->TryGetTestRegion(regionStart, nullptr);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(region->Name, "start");
  // Both lookups must end at the same ability object, not at two equal ones, or the template and
  // the region could come from different starts.
  EXPECT_EQ(regionStart, start);
}

TEST_F(EditorSceneTest, TestTemplateFailsWithoutAKnownActorOrStartRegion) {
  auto data = Scene1();
  const auto scene = MakeScene(data);
  Ref<UnitInfo> info;
  Ref<PlayerStartAbilityData> start;

  // A start region whose test actor the catalogue does not know.
  start = (*data->Regions)[0]->GetAbilityOf<PlayerStartAbilityData>();
  start->TestActorTemplateID = 999;
  EXPECT_FALSE(scene->TryGetTestTemplate(info, start, nullptr));
  // Both arguments are reset on failure, even start, which held a valid object going in. A caller
  // cannot go on with an old result by mistake.
  EXPECT_EQ(info, nullptr);
  EXPECT_EQ(start, nullptr);

  // No start region at all.
  data->Regions->Clear();
  EXPECT_FALSE(scene->TryGetTestTemplate(info, start, nullptr));
  EXPECT_EQ(scene->TryGetTestRegion(start, nullptr), nullptr);
  EXPECT_EQ(start, nullptr);
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor
