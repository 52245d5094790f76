/*
 * Checks how a scene record survives saving. Several tests start from FullScene, which fills
 * header fields as well as regions, units, points, events and variables, and then push it through
 * one of two forms. The binary form is compared with stored golden bytes and must bring back the
 * header alone, while the XML form must bring back the whole scene. The remaining tests query a
 * scene in memory: start regions by force, gathered serial data, display text and field
 * attributes.
 */
#include "zone/editor/scene_data.h"

#include <gtest/gtest.h>

#include "base/binding/property_util.h"
#include "base/binding/xml_util.h"
#include "zone/editor/editor_attributes.h"
#include "zone/editor/player_start_ability_data.h"
#include "zone/editor/spawn_unit_ability_data.h"
#include "zone/instance/simple_properties.h"
#include "zone/tests/scene_test_util.h"

namespace CommonAI::Zone::ZoneEditor {
namespace {

using CommonLang::New;
using CommonLang::XmlUtil;
using Zone::testing::BytesOf;
using Zone::testing::ReadInto;
using Zone::testing::SceneGolden;

// Adds one player start ability per listed force, so {1, 2} gives a region with two starts and an
// empty list gives a region with none.
Ref<RegionData> StartRegion(const char* name, std::initializer_list<int32_t> forces) {
  auto region = New<RegionData>();
  region->Name = name;
  for (const int32_t force : forces) {
    auto start = New<PlayerStartAbilityData>();
    start->START_Force = force;
    region->Abilities->Add(start);
  }
  return region;
}

// A scene with a header and something of everything the header leaves out.
Ref<SceneData> FullScene() {
  auto scene = New<SceneData>();
  scene->ID = 7;
  scene->BGM = "bgm/battle";
  scene->TotalTimeLimitSEC = 300;
  scene->Name = "山谷";
  scene->Desc = "一条山谷";
  scene->MaxPlayer = 4;
  scene->MaxUnit = 40;
  scene->LogicCoordinateDimensionSize = 2;
  scene->ViewCoordinateDimensionSize = 0.5f;
  scene->ClientSyncRange = 30;
  scene->EditorPath("scenes/7");
  // The grid is two cells wide and one high, and only cell (1, 0) is set. The lookup test reads
  // that 5 back and the XML test expects it as the row {0,5}.
  auto terrain = New<ZoneInfo>(2, 1, 16, 16);
  terrain->mTerrainMatrix->At(1, 0) = 5;
  scene->SetTerrain(terrain);
  scene->Regions->Add(StartRegion("a", {1}));
  auto wave = New<SpawnUnitAbilityData>();
  // This effect is the one piece of serial data that GetSerialDatas should find in the scene. The
  // spawner also has to stay the second region, because that test reaches it as Regions[1].
  wave->SpawnEffect = New<LaunchEffect>();
  auto spawner = New<RegionData>();
  spawner->Name = "s";
  spawner->Abilities->Add(wave);
  scene->Regions->Add(spawner);
  auto unit = New<UnitData>();
  unit->Name = "boss";
  scene->Units->Add(unit);
  scene->Points->Add(New<PointData>());
  scene->Events->Add(New<ZoneEvent>());
  auto var = New<ZoneVar>();
  var->Key = "wave";
  var->Value = CommonLang::Dyn(int32_t{3});
  scene->EnvironmentVars->Add(var);
  return scene;
}

TEST(SceneDataTest, BinaryFormIsTheHeaderOnly) {
  const auto scene = FullScene();
  EXPECT_EQ(BytesOf(*scene), SceneGolden("scene_header"));

  for (const bool byClient : {false, true}) {
    SceneData read;
    const auto bytes = SceneGolden("scene_header");
    CommonLang::MemoryStream buffer{std::span<const uint8_t>(bytes)};
    CommonLang::InputStream in(&buffer, &Zone::testing::Codec());
    if (byClient) {
      read.ReadExternalByClient(in);
    } else {
      read.ReadExternal(in);
    }
    EXPECT_EQ(buffer.Position(), buffer.Length());
    EXPECT_EQ(read.ID, 7);
    EXPECT_EQ(read.Name, "山谷");
    EXPECT_EQ(read.BGM, "bgm/battle");
    EXPECT_EQ(read.MaxUnit, 40);
    EXPECT_EQ(read.ClientSyncRange, 30.0f);
    EXPECT_NE(std::dynamic_pointer_cast<Instance::SimpleSceneProperties>(read.Properties), nullptr);
    // Everything but the header keeps the defaults of a new scene.
    EXPECT_EQ(read.Desc, CommonLang::Str());
    // The terrain in FullScene is 2 cells wide, so a width of 1 shows that no terrain came out of
    // the bytes.
    EXPECT_EQ(read.Terrain->XCount, 1);
    EXPECT_EQ(read.Terrain->TerrainTextData, CommonLang::Str());
    EXPECT_EQ(read.Regions->Count(), 0);
    EXPECT_EQ(read.Units->Count(), 0);
    EXPECT_EQ(read.Events->Count(), 0);
    EXPECT_EQ(read.EnvironmentVars->Count(), 0);
    EXPECT_EQ(BytesOf(read), bytes);
  }
}

TEST(SceneDataTest, PropertiesIdZeroLeavesNoProperties) {
  SceneData scene;
  scene.Properties = nullptr;
  EXPECT_EQ(BytesOf(scene), SceneGolden("scene_header_default"));
  SceneData read;
  // A new scene already owns a property block, so the null found after reading must come from the
  // reader clearing it for id 0.
  ASSERT_NE(read.Properties, nullptr);
  EXPECT_EQ(ReadInto(read, SceneGolden("scene_header_default")), 0);
  EXPECT_EQ(read.Properties, nullptr);
  EXPECT_EQ(read.MaxPlayer, 10);
}

TEST(SceneDataTest, PropertiesOfAnotherClassFail) {
  auto bytes = SceneGolden("scene_header");
  // Changes one byte of the property class id near the end of the golden bytes. The offset counts
  // from the end, so anything written after that id would move the target.
  bytes[bytes.size() - 4] = 0x00;  // 0x4600: the unit property block
  SceneData read;
  EXPECT_THROW(ReadInto(read, bytes), CommonLang::IOException);
}

TEST(SceneDataTest, StartRegionsByForceAndInOrder) {
  SceneData scene;
  auto twice = StartRegion("twice", {1, 2});
  auto later = StartRegion("later", {1});
  scene.Regions->Add(twice);
  scene.Regions->Add(StartRegion("none", {}));
  scene.Regions->Add(later);

  // The map is filled in region order: force 1 goes to twice, force 2 to twice, then later
  // replaces the entry for force 1. The region without starts adds nothing.
  const auto byForce = scene.GetStartRegions();
  EXPECT_EQ(byForce->Count(), 2);
  EXPECT_EQ(byForce->Get(1), later);  // a later region of the same force wins
  EXPECT_EQ(byForce->Get(2), twice);

  // The list has one entry per start ability rather than per region, so twice appears two times,
  // once for force 1 and once for force 2.
  const auto list = scene.GetStartRegionsList();
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ((*list)[0], twice);
  EXPECT_EQ((*list)[1], twice);
  EXPECT_EQ((*list)[2], later);
}

TEST(SceneDataTest, SerialDatasAreGatheredOnce) {
  const auto scene = FullScene();
  const auto first = scene->GetSerialDatas();
  ASSERT_EQ(first->Count(), 1);
  auto* wave = dynamic_cast<SpawnUnitAbilityData*>((*(*scene->Regions)[1]->Abilities)[0].get());
  EXPECT_EQ((*first)[0], wave->SpawnEffect);
  // Both edits come after the first call and must not show, because the scene keeps the list it
  // built and hands out the same one again. Code that changes abilities has to do so before the
  // first GetSerialDatas call if the change is to be gathered.
  wave->TFormation = New<TeamFormation>();
  (*scene->Regions)[0]->Abilities->Add(New<SpawnUnitAbilityData>());
  EXPECT_EQ(scene->GetSerialDatas(), first);
  EXPECT_EQ(first->Count(), 1);
}

TEST(SceneDataTest, TextsAndLookups) {
  const auto scene = FullScene();
  EXPECT_EQ(scene->ToString(), "山谷(7)");
  EXPECT_EQ(scene->TemplateID(), 7);
  EXPECT_EQ(scene->GetID(), 7);
  EXPECT_EQ(scene->GetAbilityOf<SceneAbilityData>(), nullptr);
  int32_t flag = 0;
  EXPECT_TRUE(scene->ZoneData()->TryGetFlag(1, 0, flag));
  EXPECT_EQ(flag, 5);
  EXPECT_EQ(SceneData().ToString(), "(0)");

  const auto* name = SceneData::StaticType().GetField("Name");
  EXPECT_NE(CommonLang::PropertyUtil::GetAttribute<LocalizationTextAttribute>(*name), nullptr);
  const auto* desc = SceneData::StaticType().GetField("Desc");
  EXPECT_NE(CommonLang::PropertyUtil::GetAttribute<LocalizationTextAttribute>(*desc), nullptr);
  const auto* display = AreaData::StaticType().GetField("DisplayName");
  EXPECT_NE(CommonLang::PropertyUtil::GetAttribute<LocalizationTextAttribute>(*display), nullptr);
}

TEST(SceneDataTest, XmlFormCarriesTheWholeScene) {
  const auto scene = FullScene();
  const std::string text = XmlUtil::ToString(*XmlUtil::ObjectToXml(scene));
  EXPECT_NE(text.find("<property.EditorPath>scenes/7</property.EditorPath>"), std::string::npos);
  const auto read = XmlUtil::XmlToObject<Ref<SceneData>>(XmlUtil::FromString(text), nullptr);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->EditorPath(), "scenes/7");
  // Writing the scene that was read must give the same text, which catches a lost or changed field
  // without comparing them one by one.
  EXPECT_EQ(XmlUtil::ToString(*XmlUtil::ObjectToXml(read)), text);
  EXPECT_EQ(read->Terrain->TerrainTextData, "\n{0,5},\n");
  ASSERT_EQ(read->Events->Count(), 1);
  EXPECT_EQ((*read->Events)[0]->FunctionText(), (*scene->Events)[0]->FunctionText());
  ASSERT_EQ(read->EnvironmentVars->Count(), 1);
  // A value declared as any object reads back from XML as its text.
  EXPECT_TRUE((*read->EnvironmentVars)[0]->Value.Equals(CommonLang::Dyn("3")));
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor
