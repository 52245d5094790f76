/*
 * Checks how attributes attached to reflected types and members are read back, and how they drive
 * the choice and order of subtypes. Each sample class gets a type record whose attributes the
 * tests fetch through PropertyUtil, PropertyDesc, TypeDescAttribute and ReflectionDesc. The suite
 * set-up puts those records into modules of the global registry, which lookups by name and the
 * module scans then work from. The Echo classes are spread over three modules so that a clash of
 * full names and a failing scan can be seen from outside.
 */
#include "base/binding/desc_attributes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/binding/desc_lookup.h"
#include "base/binding/property_util.h"
#include "base/binding/type_desc_attribute.h"
#include "base/containers/hash_map.h"
#include "base/binding/type_registry.h"

namespace AttrTest {

using namespace CommonLang;

// Has no Object base, unlike the classes below, and serves as a list element type that stands for
// its implementers.
class IPlayable {
  CL_REFLECT_STATIC(IPlayable)
  virtual ~IPlayable() = default;
};

// Described on the base only; WaitAction inherits the text.
class Action : public Object {
  CL_REFLECT(Action)
  virtual int32_t Cost() const = 0;
};

// The one class that is both an Action and an IPlayable, so it turns up when either of them is
// expanded, in Steps as well as in Music.
class AttackAction : public Action, public IPlayable {
  CL_REFLECT(AttackAction)
  int32_t Cost() const override { return 3; }
};

class MoveAction : public Action {
  CL_REFLECT(MoveAction)
  int32_t Cost() const override { return 1; }
};

class WaitAction : public Action {
  CL_REFLECT(WaitAction)
  int32_t Cost() const override { return 0; }
};

// Playable but without any description.
class Song : public Object, public IPlayable {
  CL_REFLECT(Song)
};

// Instances are not needed: the tests read the metadata of these members, so the lists may stay
// null.
class Plan : public Object {
  CL_REFLECT(Plan)
  int32_t ID = 0;
  Ref<List<Ref<Action>>> Steps;
  Ref<List<Ref<Object>>> Mixed;
  Ref<List<Ref<Object>>> Music;
  // Names Song twice directly, the plain form of a duplicate.
  Ref<List<Ref<Object>>> Twice;
  // Reaches WaitAction by two routes, once by expanding Action and once by its own name.
  Ref<List<Ref<Object>>> Overlap;
  // Carries attributes but no DescAttribute, which gives GetDesc a member for which it must return
  // null.
  int32_t Tint = 0;
  Str File;
  Str Folder;
  Str Mode;
  Ref<HashMap<Str, Str>> Properties;
};

// Two classes of one full name in two modules, and a module whose scan
// fails because a type's attribute cannot be built.
class Echo : public Object {
  CL_REFLECT(Echo)
};
class EchoOld : public Echo {
  CL_REFLECT(EchoOld)
};
class EchoNew : public Echo {
  CL_REFLECT(EchoNew)
};
class EchoBroken : public Echo {
  CL_REFLECT(EchoBroken)
};
// Its own description is valid, so its absence from the combined result shows that one bad type
// drops the whole module and not just itself.
class EchoLost : public Echo {
  CL_REFLECT(EchoLost)
};

CL_INTERFACE_TYPE(IPlayable, "AttrTest.IPlayable") {}
// The arguments are the text and then the category. Both reach WaitAction, whose record declares
// no attribute.
CL_TYPE(Action, "AttrTest.Action") { t.Attr<DescAttribute>("Pause", "Flow"); }
CL_TYPE(AttackAction, "AttrTest.AttackAction", Action, IPlayable) { t.Attr<DescAttribute>("Strike", "Unit"); }
CL_TYPE(MoveAction, "AttrTest.MoveAction", Action) { t.Attr<DescAttribute>("Advance", "Unit"); }
CL_TYPE(WaitAction, "AttrTest.WaitAction", Action) {}
CL_TYPE(Song, "AttrTest.Song", IPlayable) {}
CL_TYPE(Plan, "AttrTest.Plan") {
  // The four DescAttribute arguments are text, category, editable flag and detail, in the order
  // that the reflected fields of DescAttribute are expected in.
  t.Attr<TableClassAttribute>("ID").Attr<ExpandableAttribute>().Attr<DescAttribute>("计划", "模板", true, "长说明");
  CL_FIELDS(t, ID, Steps, Mixed, Music, Twice, Overlap, Tint, File, Folder, Mode, Properties);
  t.Member("ID").Attr<DescAttribute>("ID", "", false);
  t.Member("Steps").Attr<ListAttribute>(&TypeOf<Action>()).Attr<DescAttribute>("步骤");
  t.Member("Mixed").Attr<ListAttribute>(&TypeOf<Song>(), &TypeOf<MoveAction>());
  t.Member("Music").Attr<ListAttribute>(&TypeOf<IPlayable>());
  // Building this attribute throws, yet registering Plan still succeeds and its other members stay
  // readable. The error comes out when the attributes of this member are read.
  t.Member("Twice").Attr<ListAttribute>(&TypeOf<Song>(), &TypeOf<Song>());
  t.Member("Overlap").Attr<ListAttribute>(&TypeOf<Action>(), &TypeOf<WaitAction>());
  // The second argument is the value that Expect() returns, here false.
  t.Member("Tint").Attr<Int32ColorAttribute>().Attr<DependOnPropertyAttribute>("Mode", false);
  t.Member("File").Attr<FilePathAttribute>();
  t.Member("Folder").Attr<DirectoryPathAttribute>();
  t.Member("Mode").Attr<OptionalValueAttribute>("fast", "slow");
  t.Member("Properties").Attr<NotNullAttribute>().Attr<ExpandableAttribute>();
}
CL_TYPE(Echo, "AttrTest.Echo") {}
// Shares its full name with EchoNew, so the two must go into different modules for the replacement
// rule to be tested.
CL_TYPE(EchoOld, "AttrTest.EchoShadow", Echo) { t.Attr<DescAttribute>("old"); }
CL_TYPE(EchoNew, "AttrTest.EchoShadow", Echo) { t.Attr<DescAttribute>("new"); }
CL_TYPE(EchoBroken, "AttrTest.EchoBroken", Echo) {
  // The first attribute is fine and the second cannot be built, so a scan that needs the
  // description of this type fails.
  t.Attr<DescAttribute>("broken").Attr<ListAttribute>(&TypeOf<Song>(), &TypeOf<Song>());
}
CL_TYPE(EchoLost, "AttrTest.EchoLost", Echo) { t.Attr<DescAttribute>("lost"); }

namespace {

class DescAttributesTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite. The registry is global, so what is added here
  // stays visible to every test below.
  static void SetUpTestSuite() {
    auto& r = TypeRegistry::Global();
    RegisterCommonLangTypes(r);
    r.AddModule("AttrTest").Add<IPlayable, Action, AttackAction, MoveAction, WaitAction, Song, Plan, Echo, EchoOld>();
    // Added after AttrTest on purpose: module order decides which EchoShadow survives in the
    // result over all modules.
    r.AddModule("AttrTestLater").Add<EchoNew>();
    r.AddModule("AttrTestBroken").Add<EchoBroken, EchoLost>();
  }

  // Dereferences the lookup at once, so the name must be one of those given to CL_FIELDS for Plan.
  static const MemberMeta& PlanField(const char* name) { return *TypeOf<Plan>().GetField(name); }

  // Keeps the order of the input, so comparing the result checks the order as well as the content.
  static std::vector<std::string> Names(const std::vector<const TypeMeta*>& types) {
    std::vector<std::string> out;
    for (const auto* t : types) out.push_back(t->FullName());
    return out;
  }
  // Gives entries such as "AttrTest.MoveAction=Advance". ToString throws for a type without a
  // description, so an undescribed entry would fail the calling test.
  static std::vector<std::string> Texts(const std::vector<Ref<TypeDescAttribute>>& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(e->DataType->FullName() + "=" + e->ToString().str());
    return out;
  }
};

TEST_F(DescAttributesTest, DescriptionDefaults) {
  struct Case {
    DescAttribute attr;
    Str desc, category;
    bool editable;
    Str detail;
  };
  // The rows leave out fewer and fewer arguments. Without them the category is empty, editable is
  // true and the detail equals Str(); the fourth row passes a null detail and expects the same as
  // leaving it out.
  const Case cases[] = {
      {DescAttribute("单位血量"), "单位血量", "", true, Str()},
      {DescAttribute("地形数据", "地形"), "地形数据", "地形", true, Str()},
      {DescAttribute("ID", "", false), "ID", "", false, Str()},
      {DescAttribute("Color(ARGB)", "扩展", true, nullptr), "Color(ARGB)", "扩展", true, Str()},
      {DescAttribute("d", "c", false, "more"), "d", "c", false, "more"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.desc.str());
    EXPECT_EQ(c.attr.Desc(), c.desc);
    EXPECT_EQ(c.attr.Category(), c.category);
    // States outright that a category left out is an empty text and not a null one.
    EXPECT_FALSE(c.attr.Category().IsNull());
    EXPECT_EQ(c.attr.Editable(), c.editable);
    EXPECT_EQ(c.attr.Detail(), c.detail);
  }
}

TEST_F(DescAttributesTest, AttributesAreDescribedTypesOfTheBaseModule) {
  const char* names[] = {"CommonLang.DescAttribute",       "CommonLang.DependOnPropertyAttribute",
                         "CommonLang.ListAttribute",       "CommonLang.TableClassAttribute",
                         "CommonLang.ExpandableAttribute", "CommonLang.NotNullAttribute",
                         "CommonLang.OptionalValueAttribute", "CommonLang.Int32ColorAttribute",
                         "CommonLang.FilePathAttribute",   "CommonLang.DirectoryPathAttribute"};
  for (const char* name : names) {
    const TypeMeta* type = TypeRegistry::Global().FindType(name);
    // Must stop the test here, since the next check dereferences the type.
    ASSERT_NE(type, nullptr) << name;
    EXPECT_TRUE(TypeOf<Attribute>().IsAssignableFrom(*type)) << name;
  }
  std::vector<std::string> fields;
  for (const MemberMeta* f : TypeOf<DescAttribute>().Fields()) fields.push_back(f->Name());
  EXPECT_EQ(fields, (std::vector<std::string>{"desc", "category", "editable", "detail"}));
  const auto table = PropertyUtil::GetAttribute<TableClassAttribute>(TypeOf<Plan>());
  // Reads the key through reflection from the attribute object itself, so attributes can be
  // inspected like other described objects. The Ref in table keeps that object alive during the
  // call.
  EXPECT_EQ(TypeOf<TableClassAttribute>().GetField("id_field")->GetValue(table.get()).ToString(), "ID");
}

TEST_F(DescAttributesTest, ReadsDeclaredAttributes) {
  const Ref<DescAttribute> planDesc = PropertyDesc::GetDesc(TypeOf<Plan>());
  ASSERT_NE(planDesc, nullptr);
  EXPECT_EQ(planDesc->Desc(), "计划");
  EXPECT_EQ(planDesc->Detail(), "长说明");
  EXPECT_EQ(PropertyUtil::GetAttribute<TableClassAttribute>(TypeOf<Plan>())->PrimaryKey(), "ID");
  EXPECT_NE(PropertyUtil::GetAttribute<ExpandableAttribute>(TypeOf<Plan>()), nullptr);

  const Ref<DescAttribute> idDesc = PropertyDesc::GetDesc(PlanField("ID"));
  ASSERT_NE(idDesc, nullptr);
  EXPECT_EQ(idDesc->Desc(), "ID");
  EXPECT_EQ(idDesc->Category(), "");
  EXPECT_FALSE(idDesc->Editable());
  EXPECT_EQ(PropertyDesc::GetDesc(PlanField("Tint")), nullptr);
  // ID has a description but no ListAttribute, which yields null and not an exception.
  EXPECT_EQ(PropertyDesc::GetListDesc(PlanField("ID")), nullptr);

  const auto depend = PropertyUtil::GetAttribute<DependOnPropertyAttribute>(PlanField("Tint"));
  ASSERT_NE(depend, nullptr);
  EXPECT_EQ(depend->PropertyName(), "Mode");
  EXPECT_FALSE(depend->Expect());
  EXPECT_NE(PropertyUtil::GetAttribute<Int32ColorAttribute>(PlanField("Tint")), nullptr);
  EXPECT_NE(PropertyUtil::GetAttribute<FilePathAttribute>(PlanField("File")), nullptr);
  // The two path attributes must not be mistaken for each other: Folder has the directory one
  // alone.
  EXPECT_EQ(PropertyUtil::GetAttribute<FilePathAttribute>(PlanField("Folder")), nullptr);
  EXPECT_NE(PropertyUtil::GetAttribute<DirectoryPathAttribute>(PlanField("Folder")), nullptr);
  EXPECT_NE(PropertyUtil::GetAttribute<NotNullAttribute>(PlanField("Properties")), nullptr);
  // ExpandableAttribute is accepted on a member here and on the type Plan above.
  EXPECT_NE(PropertyUtil::GetAttribute<ExpandableAttribute>(PlanField("Properties")), nullptr);
}

TEST_F(DescAttributesTest, ListAttributeExpandsAbstractTypes) {
  struct Case {
    const char* field;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // An abstract base: its concrete subclasses in full-name order, without the base.
      {"Steps", {"AttrTest.AttackAction", "AttrTest.MoveAction", "AttrTest.WaitAction"}},
      // Concrete types stand for themselves, in the declared order.
      {"Mixed", {"AttrTest.Song", "AttrTest.MoveAction"}},
      // An interface: the classes that implement it.
      {"Music", {"AttrTest.AttackAction", "AttrTest.Song"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    const Ref<ListAttribute> list = PropertyDesc::GetListDesc(PlanField(c.field));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Names(list->ElementTypes()), c.expected);
  }
  // Built directly, without a member, to show that expansion does not depend on where the
  // attribute is attached.
  EXPECT_EQ(Names(ListAttribute({&TypeOf<MoveAction>()}).ElementTypes()),
            (std::vector<std::string>{"AttrTest.MoveAction"}));
}

TEST_F(DescAttributesTest, ListAttributeRefusesATypeReachedTwice) {
  struct Case {
    const char* field;
    const char* message;
  };
  // For Overlap, Action expands to AttackAction, MoveAction and WaitAction, and the explicit
  // WaitAction then collides. The message names the concrete type met twice, not the base that led
  // to it.
  const Case cases[] = {
      {"Twice", "Duplicate type in list : AttrTest.Song"},
      {"Overlap", "Duplicate type in list : AttrTest.WaitAction"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // The member's attributes cannot be built, on every read.
    for (int read = 0; read < 2; ++read) {
      // The second round shows that a failed build is not remembered as a null or half-filled
      // result.
      try {
        PropertyDesc::GetListDesc(PlanField(c.field));
        // Reached when nothing was thrown. An exception of an unrelated type is not caught below
        // and fails the test as well.
        ADD_FAILURE() << "no failure";
      } catch (const ArgumentException& e) {
        EXPECT_EQ(e.Message(), c.message);
      }
    }
  }
  // A null entry is reported with its own exception type, even after a valid entry.
  EXPECT_THROW(ListAttribute({&TypeOf<Song>(), nullptr}), ArgumentNullException);
}

TEST_F(DescAttributesTest, OptionalValuesAreCopiedInAndOut) {
  const auto attr = PropertyUtil::GetAttribute<OptionalValueAttribute>(PlanField("Mode"));
  ASSERT_NE(attr, nullptr);
  Ref<Array<Str>> values = attr->Values();
  ASSERT_EQ(values->Length(), 2);
  EXPECT_EQ((*values)[0], "fast");
  EXPECT_EQ((*values)[1], "slow");
  (*values)[0] = "changed";
  // Values() hands out a copy, so overwriting element 0 of the earlier array leaves "fast" in the
  // attribute.
  EXPECT_EQ((*attr->Values())[0], "fast");

  OptionalValueAttribute own("a");
  const MemberMeta* prop = TypeOf<OptionalValueAttribute>().GetProperty("Values");
  ASSERT_NE(prop, nullptr);
  // Sets the values through the reflected property. The new array has three elements where the
  // constructor gave one, so the old length does not bind.
  prop->SetValue(&own, Dyn(New<Array<Str>>(std::initializer_list<Str>{"x", "y", "z"})));
  EXPECT_EQ(own.Values()->Length(), 3);
  EXPECT_EQ((*DynCast<Ref<Array<Str>>>(prop->GetValue(&own)))[2], "z");
  // A null array is accepted and comes back as null, not as an empty array.
  own.SetValues(nullptr);
  EXPECT_EQ(own.Values(), nullptr);
}

TEST_F(DescAttributesTest, TypeDescriptionsComeFromTheNearestDescribedClass) {
  const TypeDescAttribute wait(TypeOf<WaitAction>());
  EXPECT_EQ(wait.DataType, &TypeOf<WaitAction>());
  EXPECT_EQ(wait.ToString(), "Pause");
  EXPECT_EQ(TypeDescAttribute::GetDescText(TypeOf<WaitAction>()), "Pause");
  // AttackAction has its own category, which wins over "Flow" from Action.
  EXPECT_EQ(TypeDescAttribute::GetCatgoryName(TypeOf<AttackAction>()), "Unit");

  EXPECT_EQ(TypeDescAttribute::GetDescText(TypeOf<Song>()), "");
  // The static helpers answer an undescribed type with an empty text, so callers need no null
  // check.
  EXPECT_FALSE(TypeDescAttribute::GetDescText(TypeOf<Song>()).IsNull());
  EXPECT_EQ(TypeDescAttribute::GetCatgoryName(TypeOf<Song>()), "");
  const TypeDescAttribute song(TypeOf<Song>());
  // An instance is stricter than the static helpers: it can be built for an undescribed type, but
  // its Desc is null and turning it into text or comparing it throws.
  EXPECT_EQ(song.Desc, nullptr);
  EXPECT_THROW(song.ToString(), InvalidOperationException);
  EXPECT_THROW(song.CompareTo(wait), InvalidOperationException);

  const TypeDescAttribute move(TypeOf<MoveAction>());
  EXPECT_LT(move.CompareTo(wait), 0);  // "Advance" < "Pause"
  EXPECT_GT(wait.CompareTo(move), 0);
  // WaitAction and Action both read "Pause", so they compare as equal although they are different
  // types. Order rests on the text alone.
  EXPECT_EQ(wait.CompareTo(TypeDescAttribute(TypeOf<Action>())), 0);
}

// Sorting by Advance, Pause, Strike puts MoveAction first, WaitAction second and AttackAction
// last.
TEST_F(DescAttributesTest, DescribedSubTypesAreOrderedByDescriptionText) {
  // Not the class-name order (Attack, Move, Wait); WaitAction carries its
  // base's text; the abstract base itself is left out.
  EXPECT_EQ(Texts(ReflectionDesc::GetNoneVirtualSubDescTypes(TypeOf<Action>())),
            (std::vector<std::string>{"AttrTest.MoveAction=Advance", "AttrTest.WaitAction=Pause",
                                      "AttrTest.AttackAction=Strike"}));
  // Song has no description.
  EXPECT_EQ(Texts(ReflectionDesc::GetNoneVirtualSubDescTypes(TypeOf<IPlayable>())),
            (std::vector<std::string>{"AttrTest.AttackAction=Strike"}));
}

TEST_F(DescAttributesTest, DescribedSubTypesPerModuleAndAcrossModules) {
  // Asking for a module name that exists returns that module with its types, as the scan below
  // finds EchoOld in it.
  const CodeModule& first = TypeRegistry::Global().AddModule("AttrTest");
  EXPECT_EQ(Texts(ReflectionDesc::GetNoneVirtualSubDescTypes(TypeOf<Echo>(), first)),
            (std::vector<std::string>{"AttrTest.EchoShadow=old"}));
  // The later module's class replaces the earlier one of the same full
  // name; the module whose scan fails is left out as a whole.
  EXPECT_EQ(Texts(ReflectionDesc::GetNoneVirtualSubDescTypes(TypeOf<Echo>())),
            (std::vector<std::string>{"AttrTest.EchoShadow=new"}));
  const CodeModule& broken = TypeRegistry::Global().AddModule("AttrTestBroken");
  // With a single module the failure reaches the caller, whereas the scan over all modules above
  // leaves the module out without throwing.
  EXPECT_THROW(ReflectionDesc::GetNoneVirtualSubDescTypes(TypeOf<Echo>(), broken), ArgumentException);
}

}  // namespace
}  // namespace AttrTest
