// Template values of event scripts: templates by id (looked up at every
// evaluation; buffs as fresh copies), from the firing and from the zone's
// records; the comparison of two templates of a family; and the integer
// kinds that give a template id.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/binding/property_util.h"
#include "base/binding/xml_util.h"
#include "base/lang/exceptions.h"
#include "zone/data/buff_template.h"
#include "zone/data/item_template.h"
#include "zone/data/skill_template.h"
#include "zone/data/spell_template.h"
#include "zone/data/unit_info.h"
#include "zone/editor/editor_attributes.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_zone.h"
#include "zone/tests/kit/kit.h"
#include "zone/tests/kit/value_adapter.h"
#include "zone/triggers/i_editor_value_adapter.h"
#include "zone/triggers/values/buff_template_value.h"
#include "zone/triggers/values/integer_value.h"
#include "zone/triggers/values/item_template_value.h"
#include "zone/triggers/values/item_value.h"
#include "zone/triggers/values/skill_template_value.h"
#include "zone/triggers/values/spell_template_value.h"
#include "zone/triggers/values/template_kinds.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {
namespace {

using CommonLang::Dyn;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::TypeMeta;
using CommonLang::Formula::ObjectComparisonOP;
using Zone::testing::BuffBuilder;
using Zone::testing::CatalogueZone;
using Zone::testing::ItemBuilder;
using Zone::testing::KitFactoryScope;
using Zone::testing::SkillBuilder;
using ZoneAdapter = Zone::testing::ValueAdapter;

// Spells are made directly instead of through a builder, and only the ID is set. That is enough
// because the tests tell spells apart by object or by id.
Ref<SpellTemplate> SpellOf(int32_t id) {
  auto s = New<SpellTemplate>();
  s->ID = id;
  return s;
}

// One template family and its companions, for the tests every family
// shares.
struct BuffFamily {
  using Data = BuffTemplate;
  using Family = BuffTemplateValue;
  using Comparison = BuffTemplateComparison;
  using ValueId = ValueBuffTemplateID;
  // The four family structs offer the typed tests the same aliases and functions over differently
  // named members. A new family needs the full set, or the typed tests will not compile for it.
  static Ref<Data> Make(int32_t id) { return BuffBuilder(id).Build(); }
  static void Add(TemplateManager& c, const Ref<Data>& d) { c.addBuff(d); }
  static void SetId(Family::Template& k, int32_t id) { k.BuffTemplateID = id; }
  // Returns a reference to the slot in the arguments, not its value, so a test can set the
  // triggering template by assigning to the call.
  static Ref<Data>& Trigging(EventArguments& a) { return a.TriggingBuffTemplate; }
  // Also a reference to the field itself, so a test can swap the operand for another kind or set
  // it to null.
  static Ref<Family>& Operand(ValueId& k) { return k.Buff; }
};
struct ItemFamily {
  using Data = ItemTemplate;
  using Family = ItemTemplateValue;
  using Comparison = ItemTemplateComparison;
  using ValueId = ValueItemTemplateID;
  static Ref<Data> Make(int32_t id) { return ItemBuilder(id).Build(); }
  static void Add(TemplateManager& c, const Ref<Data>& d) { c.addItem(d); }
  static void SetId(Family::Template& k, int32_t id) { k.ItemTemplateID = id; }
  static Ref<Data>& Trigging(EventArguments& a) { return a.TriggingItemTemplate; }
  static Ref<Family>& Operand(ValueId& k) { return k.Item; }
};
struct SkillFamily {
  using Data = SkillTemplate;
  using Family = SkillTemplateValue;
  using Comparison = SkillTemplateComparison;
  using ValueId = ValueSkillTemplateID;
  static Ref<Data> Make(int32_t id) { return SkillBuilder(id).Build(); }
  static void Add(TemplateManager& c, const Ref<Data>& d) { c.addSkill(d); }
  static void SetId(Family::Template& k, int32_t id) { k.SkillTemplateID = id; }
  static Ref<Data>& Trigging(EventArguments& a) { return a.TriggingSkillTemplate; }
  static Ref<Family>& Operand(ValueId& k) { return k.Skill; }
};
struct SpellFamily {
  using Data = SpellTemplate;
  using Family = SpellTemplateValue;
  using Comparison = SpellTemplateComparison;
  using ValueId = ValueSpellTemplateID;
  static Ref<Data> Make(int32_t id) { return SpellOf(id); }
  static void Add(TemplateManager& c, const Ref<Data>& d) { c.addSpell(d); }
  static void SetId(Family::Template& k, int32_t id) { k.SpellTemplateID = id; }
  static Ref<Data>& Trigging(EventArguments& a) { return a.TriggingSpellTemplate; }
  static Ref<Family>& Operand(ValueId& k) { return k.Spell; }
};

// Each test gets its own fixture, so the catalogue, the zone's records and the arguments start
// fresh and nothing carries over from one test to the next. The destructor body runs before the
// members are destroyed, so the zone is disposed while the adapter and the factory scope still
// exist.
class TemplateValuesTest : public ::testing::Test {
 protected:
  TemplateValuesTest() : zone(New<CatalogueZone>()), api(zone.get()) {}
  ~TemplateValuesTest() override { zone->Dispose(); }

  // Declared first so that it is constructed before the zone and destroyed after it. Members are
  // built in declaration order, whatever the order in the initializer list.
  KitFactoryScope scope;
  Ref<CatalogueZone> zone;
  // Built from the raw pointer of the zone, so it must stay below it in the declaration order.
  ZoneAdapter api;
  EventArguments args;
};

// The base for tests that run once per family. Inside a typed test this class depends on the type
// parameter, which is why the tests reach every inherited member through this->.
template <class F>
class TemplateValuesFamily : public TemplateValuesTest {
 protected:
  // The family's Template kind for `id`.
  static Ref<typename F::Family> ById(int32_t id) {
    // The id is not checked against the catalogue, so a test can ask for an id that is absent. The
    // result is typed as the family's base, which lets it stand wherever an expression is
    // expected.
    auto k = New<typename F::Family::Template>();
    F::SetId(*k, id);
    return k;
  }
  // Either side may be null and the operator may be a value outside the enum; the error tests rely
  // on both being stored as given and failing only at evaluation.
  Ref<typename F::Comparison> Compare(Ref<typename F::Family> a, ObjectComparisonOP op,
                                      Ref<typename F::Family> b) {
    auto c = New<typename F::Comparison>();
    c->Value1 = std::move(a);
    c->Op = op;
    c->Value2 = std::move(b);
    return c;
  }
};

using Families = ::testing::Types<BuffFamily, ItemFamily, SkillFamily, SpellFamily>;
// Instantiates the suite for each type in the list, so the six typed tests below run as 24 tests.
TYPED_TEST_SUITE(TemplateValuesFamily, Families);

TYPED_TEST(TemplateValuesFamily, TemplateByIdIsLookedUpAtEveryEvaluation) {
  using F = TypeParam;
  auto kind = this->ById(5);
  // The same kind object is evaluated before and after the template is added. A kind that
  // remembered its first result would still give null at the second call.
  EXPECT_EQ(kind->GetValue(this->api, this->args), nullptr) << "not loaded yet";
  F::Add(this->zone->Catalogue(), F::Make(5));
  const auto found = kind->GetValue(this->api, this->args);
  ASSERT_NE(found, nullptr) << "loaded after the kind was made";
  // Compares the id and not the object, because the buff family hands out a copy and the object
  // would differ from the one added.
  EXPECT_EQ(found->ID, 5);
  EXPECT_EQ(this->ById(0)->GetValue(this->api, this->args), nullptr) << "id 0 is never loaded";
  EXPECT_EQ(this->ById(6)->GetValue(this->api, this->args), nullptr);

  // Template 5 is in the catalogue by now, so the null here comes from the adapter having no zone,
  // not from a failed lookup.
  ZoneAdapter noZone(nullptr);
  EXPECT_EQ(kind->GetValue(noZone, this->args), nullptr);
}

TYPED_TEST(TemplateValuesFamily, TriggingReadsTheFiringOnly) {
  using F = TypeParam;
  const auto trigging = New<typename F::Family::Trigging>();
  EXPECT_EQ(trigging->GetValue(this->api, this->args), nullptr);
  // This template is never added to the catalogue, so only the arguments can supply it. The check
  // is on the object itself, so for buffs too the triggering template is passed on without a copy.
  const auto data = F::Make(8);
  F::Trigging(this->args) = data;
  EXPECT_EQ(trigging->GetValue(this->api, this->args), data);
}

TYPED_TEST(TemplateValuesFamily, ComparisonDecidesSamenessByObjectOrId) {
  using F = TypeParam;
  F::Add(this->zone->Catalogue(), F::Make(5));
  F::Add(this->zone->Catalogue(), F::Make(6));
  // A separate template object with the catalogue's id: the same template.
  F::Trigging(this->args) = F::Make(5);
  // A lambda, so that each case gets its own kind object. The id is left at its default of 0,
  // which yields no template even though 5 and 6 are loaded.
  const auto none = [] { return New<typename F::Family::Template>(); };  // id 0: nothing
  const auto trigging = [] { return New<typename F::Family::Trigging>(); };
  struct Case {
    const char* what;
    Ref<typename F::Family> a;
    Ref<typename F::Family> b;
    bool same;
  };
  // In the third case the left side is the object held by the arguments and the right side comes
  // from the catalogue. They are different objects, so only the equal id 5 can make them the same.
  // The last three cases fix the null rules: two missing templates are the same, and one missing
  // template differs from any present one, whichever side it is on.
  const std::vector<Case> cases = {
      {"one id", this->ById(5), this->ById(5), true},
      {"other ids", this->ById(5), this->ById(6), false},
      {"other object, same id", trigging(), this->ById(5), true},
      {"both nothing", none(), none(), true},
      {"only the first nothing", none(), this->ById(5), false},
      {"only the second nothing", this->ById(6), none(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(this->Compare(c.a, ObjectComparisonOP::EQUAL, c.b)->GetValue(this->api, this->args),
              c.same);
    // Not-equal must be the exact opposite of equal in every case, the null ones included. For two
    // missing templates it is therefore false.
    EXPECT_EQ(
        this->Compare(c.a, ObjectComparisonOP::NOT_EQUAL, c.b)->GetValue(this->api, this->args),
        !c.same);
  }
}

TYPED_TEST(TemplateValuesFamily, ComparisonRefusesAnUnknownOperator) {
  // Nothing is loaded in this test, so both sides evaluate to null. The operator must still be
  // rejected, so a shortcut that answers early for two nulls would break this.
  const auto c = this->Compare(this->ById(5), static_cast<ObjectComparisonOP>(7), this->ById(5));
  // A plain try block is used because the message is checked as well as the throw. FAIL returns
  // from the test, so the text checks below are skipped if no exception comes.
  try {
    c->GetValue(this->api, this->args);
    FAIL() << "no error";
  } catch (const CommonLang::Exception& e) {
    EXPECT_EQ(e.Message(), "ObjectComparisonOP未识别的操作数: 7");
  }
  // Unlike evaluation, the text form accepts an unknown operator and prints "nop" for it. The
  // expected string is built from the operand's own text, so it holds for each family.
  const std::string five = this->ById(5)->ToString().str();
  EXPECT_EQ(c->ToString().str(), "(" + five + ") nop (" + five + ")");
}

TYPED_TEST(TemplateValuesFamily, ValueIdIsTheIdOfTheTemplateOrZero) {
  using F = TypeParam;
  const auto id = New<typename F::ValueId>();
  EXPECT_EQ(id->GetValue(this->api, this->args), 0) << "default: no triggering template";
  F::Trigging(this->args) = F::Make(12);
  EXPECT_EQ(id->GetValue(this->api, this->args), 12);
  F::Add(this->zone->Catalogue(), F::Make(5));
  // The triggering template with id 12 is still set, so the 5 shows that the operand alone
  // decides. Id 9 is not loaded, so the last step gives 0 and not 9: the value is the id of the
  // template found, not the id asked for.
  F::Operand(*id) = this->ById(5);
  EXPECT_EQ(id->GetValue(this->api, this->args), 5);
  F::Operand(*id) = this->ById(9);
  EXPECT_EQ(id->GetValue(this->api, this->args), 0);
}

TYPED_TEST(TemplateValuesFamily, AnEmptyExpressionFieldIsAScriptError) {
  using F = TypeParam;
  // A null field is not the same as an operand that yields nothing. The latter counts as a missing
  // template and gives an ordinary result, while the former throws.
  auto c = this->Compare(this->ById(5), ObjectComparisonOP::EQUAL, nullptr);
  EXPECT_THROW(c->GetValue(this->api, this->args), EventScriptException);
  // The text form must not throw on missing sides, and leaves the parentheses empty.
  c->Value1 = nullptr;
  EXPECT_EQ(c->ToString().str(), "()等于()");
  const auto id = New<typename F::ValueId>();
  F::Operand(*id) = nullptr;
  EXPECT_THROW(id->GetValue(this->api, this->args), EventScriptException);
}

TEST_F(TemplateValuesTest, BuffByIdYieldsAFreshCopyEachTime) {
  zone->Catalogue().addBuff(BuffBuilder(5).Name("slow").Build());
  const auto kind = New<BuffTemplateValue::Template>();
  kind->BuffTemplateID = 5;
  const auto first = kind->GetValue(api, args);
  const auto second = kind->GetValue(api, args);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Compares the two pointers, not the contents. The name change below then shows that neither the
  // other copy nor the catalogue's template shares data with the first.
  EXPECT_NE(first, second);
  first->Name = "changed";
  EXPECT_EQ(second->Name, "slow");
  EXPECT_EQ(kind->GetValue(api, args)->Name, "slow");

  // Two copies are still one template to a comparison.
  auto c = New<BuffTemplateComparison>();
  // One kind object serves as both sides, but it is evaluated once for each and gives two
  // different copies. Comparing objects alone would call them different; the shared id 5 makes
  // them the same. The operator is not set for the first check, which relies on the default being
  // equal.
  c->Value1 = kind;
  c->Value2 = kind;
  EXPECT_TRUE(c->GetValue(api, args));
  c->Op = ObjectComparisonOP::NOT_EQUAL;
  EXPECT_FALSE(c->GetValue(api, args));
}

// Records the order in which the sides of a comparison are evaluated.
class OrderProbe : public ItemTemplateValue {
 public:
  // Keeps a reference to the caller's log, so the vector must outlive the probe.
  OrderProbe(std::vector<int>& log, int tag) : mLog(log), mTag(tag) {}
  Ref<ItemTemplate> GetValue(IEditorValueAdapter&, const EventArguments&) override {
    mLog.push_back(mTag);
    return nullptr;
  }

 private:
  std::vector<int>& mLog;
  int mTag;
};

// Both probes return null, so the comparison is true. The exact log matters: {1} would mean the
// second side was skipped after a null first side, and a repeated tag would mean a side was
// evaluated twice, which could give a different object for kinds that copy.
TEST_F(TemplateValuesTest, ComparisonEvaluatesEachSideOnceInFieldOrder) {
  std::vector<int> log;
  auto c = New<ItemTemplateComparison>();
  c->Value1 = New<OrderProbe>(log, 1);
  c->Value2 = New<OrderProbe>(log, 2);
  EXPECT_TRUE(c->GetValue(api, args));
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

TEST_F(TemplateValuesTest, ItemTemplatesFromZoneRecords) {
  const auto potion = ItemBuilder(31).Build();
  const auto sword = ItemBuilder(32).Build();
  const auto created = New<ItemTemplateValue::LastCreatedItem>();
  const auto picked = New<ItemTemplateValue::LastGotInstanceItem>();
  const auto used = New<ItemTemplateValue::LastUsedItem>();
  const auto bagged = New<ItemTemplateValue::LastGotInventoryItem>();
  for (const Ref<ItemTemplateValue>& k :
       std::vector<Ref<ItemTemplateValue>>{created, picked, used, bagged})
    EXPECT_EQ(k->GetValue(api, args), nullptr) << k->ToString().str() << ": never set";

  // Adding the item is all it takes to set the last created record. The other three records are
  // set by explicit calls below.
  Instance::InstanceItem* item = zone->AddItem(potion, "p", 5, 5, 0, 0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(created->GetValue(api, args), potion);
  // This record takes the item lying in the zone, and the kind goes from it to its template. The
  // used and inventory records are given the template directly.
  zone->LastUnitGotInstanceItem(CommonLang::RefOf(item));
  EXPECT_EQ(picked->GetValue(api, args), potion);
  // A second template is used here, so a kind that read the created or picked record by mistake
  // would return the potion and fail.
  zone->LastUnitUseItem(sword);
  EXPECT_EQ(used->GetValue(api, args), sword);
  zone->LastUnitGotInventoryItem(sword);
  EXPECT_EQ(bagged->GetValue(api, args), sword);

  ZoneAdapter noZone(nullptr);
  EXPECT_EQ(created->GetValue(noZone, args), nullptr);
  EXPECT_EQ(used->GetValue(noZone, args), nullptr);
}

TEST_F(TemplateValuesTest, SkillAndSpellFromZoneRecords) {
  const auto skill = New<SkillTemplateValue::LastLaunchSkill>();
  const auto spell = New<SpellTemplateValue::LastLaunchSpell>();
  EXPECT_EQ(skill->GetValue(api, args), nullptr);
  EXPECT_EQ(spell->GetValue(api, args), nullptr);
  const auto s = SkillBuilder(41).Build();
  const auto p = SpellOf(42);
  // Neither template is in the catalogue, so the kinds must return the recorded objects themselves
  // and not look them up by id.
  zone->LastLaunchSkill(s);
  zone->LastLaunchSpell(p);
  EXPECT_EQ(skill->GetValue(api, args), s);
  EXPECT_EQ(spell->GetValue(api, args), p);
}

TEST_F(TemplateValuesTest, SceneItemTemplatesAndIds) {
  const auto potion = ItemBuilder(31).Build();
  // The two kinds have different defaults: this one starts with an operand that gives no item,
  // while the id kind starts with the triggering item. That is why setting the triggering item
  // below is enough for the id kind, but this one also needs its operand replaced.
  const auto instance = New<ItemTemplateValue::Instance>();
  const auto instanceId = New<InstanceItemTemplateID>();
  EXPECT_EQ(instance->GetValue(api, args), nullptr) << "default: no item";
  EXPECT_EQ(instanceId->GetValue(api, args), 0) << "default: the triggering item, none here";

  Instance::InstanceItem* item = zone->AddItem(potion, "p", 5, 5, 0, 0);
  ASSERT_NE(item, nullptr);
  args.TriggingItem = CommonLang::RefOf(item);
  instance->Item = New<ItemValue::Trigging>();
  EXPECT_EQ(instance->GetValue(api, args), potion);
  EXPECT_EQ(instanceId->GetValue(api, args), 31);
  // The triggering item is still set, so the 0 comes from the operand that yields no item.
  instanceId->Item = New<ItemValue::NA>();
  EXPECT_EQ(instanceId->GetValue(api, args), 0);

  instance->Item = nullptr;
  EXPECT_THROW(instance->GetValue(api, args), EventScriptException);
}

TEST_F(TemplateValuesTest, LiteralIdsAndTheirTemplateKinds) {
  struct Case {
    Ref<IntegerValue> kind;
    // Points at the ID field inside the kind, because that field belongs to each concrete class
    // and cannot be reached through the base. The kind in the same case keeps it valid.
    int32_t* id;
    const TypeMeta* templateType;
    std::string text;
  };
  const auto buff = New<BuffTemplateID>();
  const auto item = New<ItemTemplateID>();
  const auto skill = New<SkillTemplateID>();
  const auto spell = New<SpellTemplateID>();
  const auto unit = New<UnitTemplateID>();
  const std::vector<Case> cases = {
      {buff, &buff->ID, &BuffTemplate::StaticType(), "BUFF模板:"},
      {item, &item->ID, &ItemTemplate::StaticType(), "物品模板:"},
      {skill, &skill->ID, &SkillTemplate::StaticType(), "技能模板:"},
      {spell, &spell->ID, &SpellTemplate::StaticType(), "法术模板:"},
      {unit, &unit->ID, &UnitInfo::StaticType(), "单位模板:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.kind->GetValue(api, args), 0);
    *c.id = -42;  // any id, loaded or not
    EXPECT_EQ(c.kind->GetValue(api, args), -42);
    EXPECT_EQ(c.kind->ToString().str(), c.text + "-42");
    // The mark is read by reflection from the field named "ID" of the concrete type. It ties a
    // plain integer to the sort of template it refers to, so a wrong type here would go unnoticed
    // by the value checks above.
    const auto mark = CommonLang::PropertyUtil::GetAttribute<TemplateIDAttribute>(
        *c.kind->GetTypeMeta().GetField("ID"));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->TemplateType(), c.templateType);
  }
  // The top-level kind, not the integer family's kind of a live unit.
  EXPECT_EQ(UnitTemplateID::StaticType().FullName(),
            "CommonAI.Zone.ZoneEditor.EventTrigger.UnitTemplateID");
  EXPECT_EQ(UnitTemplateID::StaticType().BaseType(), &IntegerValue::StaticType());
}

TEST_F(TemplateValuesTest, TemplateByIdFieldsNameTheirTemplateKind) {
  struct Case {
    const TypeMeta* kind;
    const char* field;
    const TypeMeta* templateType;
  };
  const Case cases[] = {
      {&BuffTemplateValue::Template::StaticType(), "BuffTemplateID", &BuffTemplate::StaticType()},
      {&ItemTemplateValue::Template::StaticType(), "ItemTemplateID", &ItemTemplate::StaticType()},
      {&SkillTemplateValue::Template::StaticType(), "SkillTemplateID",
       &SkillTemplate::StaticType()},
      {&SpellTemplateValue::Template::StaticType(), "SpellTemplateID",
       &SpellTemplate::StaticType()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // The field is found by its name as a string, so renaming it in the class makes this lookup
    // give null without a compile error.
    const auto* field = c.kind->GetField(c.field);
    ASSERT_NE(field, nullptr);
    const auto mark = CommonLang::PropertyUtil::GetAttribute<TemplateIDAttribute>(*field);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->TemplateType(), c.templateType);
  }
}

TEST_F(TemplateValuesTest, AStoredComparisonWithoutSidesKeepsItsDefaults) {
  // The stored element carries only the operator, so both sides must come from the defaults set at
  // construction. The type attribute selects the class to create by its full name.
  const auto read = CommonLang::XmlUtil::XmlToObject(
      CommonLang::XmlUtil::FromString(
          "<e type=\"CommonAI.Zone.ZoneEditor.EventTrigger.SkillTemplateComparison\">"
          "<Op>NOT_EQUAL</Op></e>"),
      nullptr);
  const auto c = std::dynamic_pointer_cast<SkillTemplateComparison>(read.ObjectRef());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->ToString().str(), "(触发的技能)不等于(触发的技能)");
  EXPECT_FALSE(c->GetValue(api, args)) << "both nothing: the same";
}

TEST_F(TemplateValuesTest, EnvValuesAreBoxed) {
  // Outside a firing nothing is triggering.
  auto c = New<ItemTemplateComparison>();
  // Item 5 has to be loaded for the comparison to be false. Without it both sides would be null
  // and count as the same.
  zone->Catalogue().addItem(ItemBuilder(5).Build());
  auto five = New<ItemTemplateValue::Template>();
  five->ItemTemplateID = 5;
  c->Value2 = five;
  // This call takes no arguments of a firing, so the default first side, the triggering template,
  // yields nothing and is compared with item 5.
  const Dyn same = c->GetEnvValue(api);
  ASSERT_TRUE(same.IsPrimitive());
  EXPECT_EQ(same.Primitive(), CommonLang::PrimitiveId::Bool);
  EXPECT_FALSE(same.Bool());
  const Dyn id = New<InstanceItemTemplateID>()->GetEnvValue(api);
  ASSERT_TRUE(id.IsPrimitive());
  EXPECT_EQ(id.Primitive(), CommonLang::PrimitiveId::Int32);
  EXPECT_EQ(id.Signed(), 0);
  // A missing template is boxed as a null value, whereas the missing id above is boxed as the
  // integer 0.
  EXPECT_TRUE(New<ItemTemplateValue::Trigging>()->GetEnvValue(api).IsNull());
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
