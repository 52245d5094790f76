/*
 * Pins down the binary form, defaults, display text and annotations of the records a scene is
 * built from: regions, points, decorations, units, items, areas and their abilities. Small
 * factories build filled records, and a table pairs records with the names of their golden bytes.
 * One loop writes each record, reads the golden bytes into a fresh instance and writes that again.
 * The other tests look at what comparing bytes cannot show, such as how empty entries are read and
 * which type an id field refers to.
 */
#include <gtest/gtest.h>

#include <functional>

#include "base/binding/desc_attributes.h"
#include "base/binding/property_util.h"
#include "zone/data/item_template.h"
#include "zone/data/unit_info.h"
#include "zone/editor/area_data.h"
#include "zone/editor/decoration_data.h"
#include "zone/editor/editor_attributes.h"
#include "zone/editor/item_data.h"
#include "zone/editor/player_start_ability_data.h"
#include "zone/editor/point_data.h"
#include "zone/editor/region_data.h"
#include "zone/editor/scene_data.h"
#include "zone/editor/spawn_item_ability_data.h"
#include "zone/editor/spawn_unit_ability_data.h"
#include "zone/editor/transport_ability_data.h"
#include "zone/editor/unit_data.h"
#include "zone/tests/record_samples.h"
#include "zone/tests/scene_test_util.h"

namespace CommonAI::Zone::ZoneEditor {
namespace {

using CommonLang::Array;
using CommonLang::New;
using Zone::testing::BytesOf;
using Zone::testing::EffectNamed;
using Zone::testing::ReadInto;
using Zone::testing::SceneGolden;

// The name may be null, as in the display text test, where the expected text depends on the force.
Ref<PlayerStartAbilityData> PlayerStart(const char* name, int32_t force, int32_t actor,
                                        int32_t level) {
  auto a = New<PlayerStartAbilityData>();
  a->Name = name;
  a->START_Force = force;
  a->TestActorTemplateID = actor;
  a->TestActorLevel = level;
  return a;
}

// Shared by the golden table, the display text test and the ability list test, so a value changed
// here must still agree with the region_rect bytes and the text "r1".
Ref<RegionData> RectRegion() {
  auto r = New<RegionData>();
  r->Name = "r1";
  r->Alias = "入口";
  r->X = 1.5f;
  r->Y = -2.0f;
  r->SavePath = "a/b";
  // The colour has its top bit set and does not fit in an int32_t as a positive number; the cast
  // keeps the same 32 bits in the signed field.
  r->Color = static_cast<int32_t>(0xFF112233u);
  r->Attributes = New<Array<Str>>(std::initializer_list<Str>{Str("k=v"), Str("")});
  r->Enable = false;
  r->Script = "s";
  r->Tag = "t";
  r->RegionType = RegionData::Shape::RECTANGLE;
  r->W = 4;
  r->H = 6;
  // Two ability classes go into one list, so reading it back depends on the class being stored
  // with each entry.
  r->Abilities->Add(PlayerStart("p", 2, 7, 3));
  auto door = New<SceneTransportAbilityData>();
  door->NextSceneID = 12;
  door->NextScenePosition = "gate";
  r->Abilities->Add(door);
  return r;
}

// Several values differ from the defaults checked further down: interval 2000 against 5000, count
// 3 against 5, direction 1.5 against -1. A field skipped by the writer or the reader would
// therefore show.
Ref<SpawnUnitAbilityData> Wave() {
  auto a = New<SpawnUnitAbilityData>();
  a->Name = "wave";
  auto gob = New<SpawnUnitAbilityData::SpawnUnit>();
  gob->UnitTemplateID = 1001;
  gob->UnitLevel = 2;
  gob->Percent = 50;
  a->UnitTemplates->Add(gob);
  // A null candidate is a legal entry: it is written, read back as null and counted in the display
  // text.
  a->UnitTemplates->Add(nullptr);
  a->UnitTemplatesID->Add(5);
  a->UnitTemplatesID->Add(6);
  a->UnitLevel = 4;
  a->StartTimeDelayMS = 100;
  a->IntervalMS = 2000;
  a->OnceCount = 3;
  a->TotalLimit = 9;
  a->AliveLimit = 6;
  a->WithoutAlive = true;
  a->Force = 2;
  a->UnitName = "gob";
  a->UnitTag = "mob";
  a->StartPointName = "p1";
  a->StartPathHoldMinTimeMS = 10;
  a->StartPathHoldMaxTimeMS = 20;
  a->StartDirection = 1.5f;
  a->SpawnEffect = EffectNamed(0x1234, "fx/spawn");
  a->TFormation = New<TeamFormation>();
  a->TFormation->TFormation = TeamFormation::Formation::Square;
  a->TFormation->SpacingSize = 3;
  a->TFormation->SquareEachRowCount = 4;
  a->ResetOnWithoutAlive = true;
  return a;
}

// make builds the record when the test runs and gives a new one on each call, so cases share no
// state and no record is created during static initialisation.
struct GoldenCase {
  const char* name;
  std::function<Ref<CommonLang::Object>()> make;
};

// Each name is both the key of the golden bytes and the trace label printed on a failure, so a new
// case needs golden bytes under the same name. Some types appear twice, once as a new record and
// once filled in, to cover unset fields as well as set ones.
const GoldenCase kCases[] = {
    {"region_default", [] { return New<RegionData>(); }},
    {"region_rect", [] { return RectRegion(); }},
    {"point",
     [] {
       auto p = New<PointData>();
       p->Name = "p1";
       p->X = 3;
       p->Y = 4;
       p->NextNames->Add("p2");
       p->NextNames->Add("p3");
       return p;
     }},
    {"decoration",
     [] {
       auto d = New<DecorationData>();
       d->Name = "wall";
       d->RegionType = DecorationData::Shape::STRIP;
       d->W = 8;
       d->H = 1;
       d->Height = 3;
       d->StripDirection = 0.5f;
       d->Blockable = true;
       d->BlockValue = static_cast<int32_t>(0xFF404040u);
       d->GridSizeW = 2;
       d->GridSizeH = 1;
       d->ResourceID = "m/wall";
       d->ResourceID_Enabled = "fx/on";
       d->ResourceID_Disabled = "fx/off";
       d->Direction = 1.25f;
       d->AnimName = "idle";
       d->Scale = 2;
       d->SoundAmbient = "snd/wind";
       return d;
     }},
    {"unit",
     [] {
       auto u = New<UnitData>();
       u->Name = "boss";
       u->Tag = "b";
       u->UnitTemplateID = 1001;
       u->UnitLevel = 5;
       u->Force = 2;
       u->Direction = 3;
       u->Scale = 1.5f;
       u->UnitTag = "elite";
       u->StartPointName = "p1";
       return u;
     }},
    {"item",
     [] {
       auto i = New<ItemData>();
       i->Name = "chest";
       i->ItemTemplateID = 2001;
       i->Force = 1;
       i->Direction = -1;
       return i;
     }},
    {"area",
     [] {
       auto a = New<AreaData>();
       a->Name = "zone";
       a->Force = 3;
       a->DisplayName = "安全区";
       a->W = 20;
       a->H = 5;
       return a;
     }},
    {"player_start", [] { return PlayerStart("start", 2, 7, 3); }},
    {"spawn_unit_ability", [] { return Wave(); }},
    {"spawn_unit_ability_default", [] { return New<SpawnUnitAbilityData>(); }},
    {"unit_transport",
     [] {
       auto t = New<UnitTransportAbilityData>();
       t->Name = "tp";
       t->NextPosition = "p9";
       t->AcceptUnitType = UnitInfo::UnitType::TYPE_MONSTER;
       t->AcceptUnitTypeForAll = true;
       t->AcceptForce = 2;
       return t;
     }},
    {"unit_transport_default", [] { return New<UnitTransportAbilityData>(); }},
    {"scene_transport",
     [] {
       auto t = New<SceneTransportAbilityData>();
       t->Name = "door";
       t->NextSceneID = 12;
       t->NextScenePosition = "gate";
       t->TransportEffect = EffectNamed(0x1235, "fx/door");
       return t;
     }},
    {"spawn_item_ability",
     [] {
       auto a = New<SpawnItemAbilityData>();
       a->Name = "loot";
       for (const auto& [id, pct] : {std::pair{2001, 25.0f}, std::pair{2002, 100.0f}}) {
         auto i = New<SpawnItemAbilityData::SpawnItem>();
         i->ItemTemplateID = id;
         i->Percent = pct;
         a->ItemTemplates->Add(i);
       }
       // The numbers 1 to 6 in these fields are all different, so two of them swapped in the
       // stream would change the bytes.
       a->StartTimeDelayMS = 1;
       a->IntervalMS = 2;
       a->OnceCount = 3;
       a->TotalLimit = 4;
       a->AliveLimit = 5;
       a->WithoutAlive = true;
       a->Force = 6;
       a->UnitName = "box";
       a->UnitTag = "tag";
       a->StartDirection = 0.25f;
       return a;
     }},
};

// Works only for objects that implement IExternalizable. The result refers to the object without
// keeping it alive, so the caller must hold the Ref, as record and fresh do in the golden test.
CommonLang::IExternalizable& Ext(const Ref<CommonLang::Object>& o) {
  return *dynamic_cast<CommonLang::IExternalizable*>(o.get());
}

TEST(SceneRecordsTest, BinaryFormsMatchTheirGoldenBytes) {
  for (const GoldenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto record = c.make();
    const auto golden = SceneGolden(c.name);
    EXPECT_EQ(BytesOf(Ext(record)), golden) << CommonLang::testing::Hex(BytesOf(Ext(record)));
    // Read back into a fresh record, it writes the same bytes.
    const auto fresh = CommonLang::TypeOf(*record).CreateInstance().ObjectRef();
    // The fresh instance comes from the record's runtime type, so the loop needs no code per
    // class. Writing it again catches a reader that drops or misplaces a field even when the first
    // write was right.
    EXPECT_EQ(ReadInto(Ext(fresh), golden), 0);
    EXPECT_EQ(BytesOf(Ext(fresh)), golden);
  }
}

TEST(SceneRecordsTest, ReadRecordsKeepTheirValues) {
  SpawnUnitAbilityData wave;
  ReadInto(wave, SceneGolden("spawn_unit_ability"));
  ASSERT_EQ(wave.UnitTemplates->Count(), 2);
  EXPECT_EQ((*wave.UnitTemplates)[0]->UnitTemplateID, 1001);
  EXPECT_EQ((*wave.UnitTemplates)[1], nullptr);  // a candidate read as none stays
  EXPECT_EQ(wave.UnitName, "gob");
  EXPECT_EQ(wave.UnitTag, "mob");
  EXPECT_EQ(wave.SpawnEffect->SerialNumber(), 0x1234u);
  EXPECT_EQ(wave.TFormation->SquareEachRowCount, 4);
  EXPECT_TRUE(wave.ResetOnWithoutAlive);

  // Compare this with the null candidate above: the candidate list keeps its empty entries and so
  // its indexes, while the ability list closes the gap.
  RegionData region;
  ReadInto(region, SceneGolden("region_none_ability"));
  ASSERT_EQ(region.Abilities->Count(), 1);  // an ability read as none is left out
  EXPECT_EQ(region.GetAbilityOf<PlayerStartAbilityData>()->Name, "q");
  EXPECT_EQ(region.GetAbilityOf<SceneTransportAbilityData>(), nullptr);

  UnitTransportAbilityData tp;
  ReadInto(tp, SceneGolden("unit_transport"));
  EXPECT_EQ(tp.AcceptUnitType, UnitInfo::UnitType::TYPE_MONSTER);
  // A unit type byte that names no type survives a round trip unchanged.
  tp.AcceptUnitType = static_cast<UnitInfo::UnitType>(0xC8);
  // 0xC8 has to pass through as a plain byte, so neither the writer nor the reader may replace an
  // unknown value with a default.
  const auto bytes = BytesOf(tp);
  UnitTransportAbilityData back;
  EXPECT_EQ(ReadInto(back, bytes), 0);
  EXPECT_EQ(static_cast<uint8_t>(back.AcceptUnitType), 0xC8);
  EXPECT_EQ(BytesOf(back), bytes);
}

TEST(SceneRecordsTest, DefaultsOfNewRecords) {
  const RegionData region;
  EXPECT_TRUE(region.IsRound());
  EXPECT_EQ(static_cast<uint32_t>(region.Color), 0xFF00FF00u);
  EXPECT_TRUE(region.Enable);
  const DecorationData deco;
  EXPECT_EQ(static_cast<uint32_t>(deco.BlockValue), 0xFF00FF00u);
  EXPECT_FALSE(deco.ShapDirectionality());
  EXPECT_EQ(UnitData().Scale, 1.0f);
  EXPECT_EQ(PlayerStartAbilityData().TestActorTemplateID, 1);
  const SpawnUnitAbilityData wave;
  EXPECT_EQ(wave.IntervalMS, 5000);
  EXPECT_EQ(wave.OnceCount, 5);
  EXPECT_EQ(wave.StartDirection, -1.0f);
  EXPECT_EQ(SpawnUnitAbilityData::SpawnUnit().Percent, 100.0f);
  EXPECT_EQ(SpawnItemAbilityData::SpawnItem().Percent, 100.0f);
  EXPECT_EQ(UnitTransportAbilityData().AcceptUnitType, UnitInfo::UnitType::TYPE_PLAYER);
}

TEST(SceneRecordsTest, RadiusFollowsTheShape) {
  RegionData region;
  region.W = 6;
  region.H = 10;
  // A round region uses half its width, 6 / 2 = 3, and ignores the height. As a rectangle the same
  // record gives 5, half its longer side of 10.
  EXPECT_EQ(region.Radius(), 3.0f);
  region.RegionType = RegionData::Shape::RECTANGLE;
  EXPECT_EQ(region.Radius(), 5.0f);
  DecorationData deco;
  deco.W = 4;
  deco.H = 8;
  // Decorations follow the same split: 4 / 2 = 2 in the default shape, and 8 / 2 = 4 as a strip,
  // where H is the longer side.
  EXPECT_EQ(deco.Radius(), 2.0f);
  deco.RegionType = DecorationData::Shape::STRIP;
  EXPECT_EQ(deco.Radius(), 4.0f);
  AreaData area;
  area.W = 12;
  EXPECT_EQ(area.Radius(), 6.0f);
  EXPECT_EQ(PointData().Radius(), 1.0f);
  EXPECT_EQ(UnitData().Radius(), 1.0f);
  EXPECT_EQ(ItemData().Radius(), 1.0f);
}

TEST(SceneRecordsTest, DisplayTexts) {
  auto wave = Wave();
  auto door = New<SceneTransportAbilityData>();
  door->NextSceneID = 12;
  door->NextScenePosition = "gate";
  auto tp = New<UnitTransportAbilityData>();
  tp->NextPosition = "p9";
  auto loot = New<SpawnItemAbilityData>();
  loot->ItemTemplates->Add(New<SpawnItemAbilityData::SpawnItem>());
  auto candidate = New<SpawnUnitAbilityData::SpawnUnit>();
  candidate->UnitTemplateID = 1001;
  auto item = New<SpawnItemAbilityData::SpawnItem>();
  item->ItemTemplateID = -3;
  // Wave has two candidates, one of them null, and two template ids, which makes the four kinds in
  // its text. Names and ids are shown as they are, so an item id of -3 gives "-3" and a region
  // without a name gives an empty text.
  const std::pair<Ref<CommonLang::Object>, const char*> cases[] = {
      {PlayerStart(nullptr, 2, 1, 0), "玩家出生点: 2"},
      {wave, "怪物刷新点: 4种类型"},
      {candidate, "1001"},
      {tp, "传送到->p9"},
      {door, "传送到->场景:12位置:gate"},
      {loot, "物品刷新点: 1种类型"},
      {item, "-3"},
      {New<RegionData>(), ""},
      {RectRegion(), "r1"},
  };
  for (const auto& [obj, text] : cases) EXPECT_EQ(obj->ToString(), text);

  // An ability without a name shows its class's name.
  auto named = PlayerStart("出生", 1, 1, 0);
  // The qualified call skips the override in PlayerStartAbilityData, whose text shows the force,
  // and reaches the base version that uses the name.
  EXPECT_EQ(named->AbilityData::ToString(), "出生");
  named->Name = "";
  EXPECT_EQ(named->AbilityData::ToString(), "PlayerStartAbilityData");
}

TEST(SceneRecordsTest, AbilitiesOfAnObjectAreAFreshList) {
  auto region = RectRegion();
  const auto abilities = region->GetAbilities();
  ASSERT_EQ(abilities->Count(), 2);
  // Clearing the returned list must leave the region's own two abilities alone, so callers may
  // change what they get.
  abilities->Clear();
  EXPECT_EQ(region->Abilities->Count(), 2);
  EXPECT_EQ(region->GetAbilityOf<SceneTransportAbilityData>()->NextSceneID, 12);
  // With no ability list at all, the caller still gets an empty list and needs no null check.
  region->Abilities = nullptr;
  EXPECT_EQ(region->GetAbilities()->Count(), 0);
}

TEST(SceneRecordsTest, AnnotationsSayWhatFieldsReferTo) {
  using CommonLang::PropertyUtil;
  // Looks up a field by name and prints that name when the type has no such field, so a renamed
  // field is easy to spot.
  const auto field = [](const CommonLang::TypeMeta& type,
                        const char* name) -> const CommonLang::MemberMeta& {
    const auto* m = type.GetField(name);
    EXPECT_NE(m, nullptr) << name;
    return *m;
  };
  // refersTo is compared by address, so an attribute passes only if it names the very same type
  // object and not merely a similar type.
  const struct {
    const CommonLang::MemberMeta& member;
    const CommonLang::TypeMeta* refersTo;
  } templates[] = {
      {field(ItemData::StaticType(), "ItemTemplateID"), &ItemTemplate::StaticType()},
      {field(SpawnItemAbilityData::SpawnItem::StaticType(), "ItemTemplateID"),
       &ItemTemplate::StaticType()},
      {field(SceneTransportAbilityData::StaticType(), "NextSceneID"), &SceneData::StaticType()},
      {field(UnitData::StaticType(), "UnitTemplateID"), &UnitInfo::StaticType()},
      {field(PlayerStartAbilityData::StaticType(), "TestActorTemplateID"), &UnitInfo::StaticType()},
      {field(SpawnUnitAbilityData::SpawnUnit::StaticType(), "UnitTemplateID"),
       &UnitInfo::StaticType()},
  };
  for (const auto& c : templates) {
    const auto attr = PropertyUtil::GetAttribute<TemplateIDAttribute>(c.member);
    ASSERT_NE(attr, nullptr) << c.member.Name();
    EXPECT_EQ(attr->TemplateType(), c.refersTo) << c.member.Name();
  }
  // UnitTemplatesID holds a list of ids and carries its own attribute class. The lookup for the
  // single-id attribute must not find it, so the two classes cannot be related in a way that
  // lookup would match.
  const auto spawned = PropertyUtil::GetAttribute<TemplatesIDAttribute>(
      field(SpawnUnitAbilityData::StaticType(), "UnitTemplatesID"));
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->TemplateType(), &UnitInfo::StaticType());
  // The list is not taken for a single id.
  EXPECT_EQ(PropertyUtil::GetAttribute<TemplateIDAttribute>(
                field(SpawnUnitAbilityData::StaticType(), "UnitTemplatesID")),
            nullptr);
  const auto start = PropertyUtil::GetAttribute<SceneObjectIDAttribute>(
      field(UnitData::StaticType(), "StartPointName"));
  ASSERT_NE(start, nullptr);
  // The start point is stored as a name, and the attribute says which kind of scene object that
  // name belongs to.
  EXPECT_EQ(start->ObjectType(), &PointData::StaticType());
  EXPECT_NE(
      PropertyUtil::GetAttribute<ColorValueAttribute>(field(RegionData::StaticType(), "Color")),
      nullptr);
  EXPECT_NE(PropertyUtil::GetAttribute<ColorValueAttribute>(
                field(DecorationData::StaticType(), "BlockValue")),
            nullptr);
  EXPECT_NE(PropertyUtil::GetAttribute<CommonLang::NotNullAttribute>(
                field(PointData::StaticType(), "NextNames")),
            nullptr);
  EXPECT_NE(PropertyUtil::GetAttribute<TemplateLevelAttribute>(
                field(SceneData::StaticType(), "DefaultUnitLevel")),
            nullptr);
  EXPECT_EQ(PropertyUtil::GetAttribute<CommonLang::TableClassAttribute>(RegionData::StaticType())
                ->PrimaryKey(),
            "Name");
  EXPECT_EQ(PropertyUtil::GetAttribute<CommonLang::TableClassAttribute>(
                SpawnUnitAbilityData::StaticType())
                ->PrimaryKey(),
            "Name");
  // A scene is keyed by its number, in line with fields such as NextSceneID, while the regions and
  // spawn abilities above are keyed by name.
  EXPECT_EQ(PropertyUtil::GetAttribute<CommonLang::TableClassAttribute>(SceneData::StaticType())
                ->PrimaryKey(),
            "ID");
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor
