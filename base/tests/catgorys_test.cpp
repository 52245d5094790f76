#include "base/binding/catgorys.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/binding/desc_attributes.h"
#include "base/binding/type_registry.h"

namespace CatTest {

using namespace CommonLang;

// Undescribed abstract base; in full-name order its subclasses use the
// categories B, A, B.
class Trigger : public Object {
  CL_REFLECT(Trigger)
  virtual int32_t Kind() const = 0;
};
class OnHit : public Trigger {
  CL_REFLECT(OnHit)
  int32_t Kind() const override { return 1; }
};
class OnLevel : public Trigger {
  CL_REFLECT(OnLevel)
  int32_t Kind() const override { return 2; }
};
class OnLevelUpFast : public OnLevel {  // no description of its own
  CL_REFLECT(OnLevelUpFast)
};
class OnMana : public Trigger {
  CL_REFLECT(OnMana)
  int32_t Kind() const override { return 3; }
};
class OnQuiet : public Trigger {  // no description anywhere
  CL_REFLECT(OnQuiet)
  int32_t Kind() const override { return 4; }
};

// A separate family for the threaded lookup.
class Signal : public Object {
  CL_REFLECT(Signal)
};
class Beep : public Signal {
  CL_REFLECT(Beep)
};

CL_TYPE(Trigger, "CatTest.Trigger") {}
CL_TYPE(OnHit, "CatTest.OnHit", Trigger) { t.Attr<DescAttribute>("单位被攻击", "B"); }
CL_TYPE(OnLevel, "CatTest.OnLevel", Trigger) { t.Attr<DescAttribute>("单位升级", "A"); }
CL_TYPE(OnLevelUpFast, "CatTest.OnLevelUpFast", OnLevel) {}
CL_TYPE(OnMana, "CatTest.OnMana", Trigger) { t.Attr<DescAttribute>("单位法力", "B"); }
CL_TYPE(OnQuiet, "CatTest.OnQuiet", Trigger) {}
CL_TYPE(Signal, "CatTest.Signal") {}
CL_TYPE(Beep, "CatTest.Beep", Signal) { t.Attr<DescAttribute>("beep", "sound"); }

namespace {

class CatgorysTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto& r = TypeRegistry::Global();
    RegisterCommonLangTypes(r);
    r.AddModule("CatTest").Add<Trigger, OnHit, OnLevel, OnLevelUpFast, OnMana, OnQuiet, Signal, Beep>();
  }

  static std::vector<std::string> Names(const List<Str>& names) {
    std::vector<std::string> out;
    for (const Str& n : names) out.push_back(n.str());
    return out;
  }
  static std::vector<std::string> Types(const Ref<const Catgorys::TypeList>& list) {
    std::vector<std::string> out;
    if (list == nullptr) return out;
    for (const auto& e : *list) out.push_back(e->DataType->FullName());
    return out;
  }
};

TEST_F(CatgorysTest, CategoriesInOrderOfFirstUse) {
  const Catgorys index(TypeOf<Trigger>());
  EXPECT_EQ(Names(index.CatgoryNames()), (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(Types(index.GetCatgoryTypes("B")), (std::vector<std::string>{"CatTest.OnHit", "CatTest.OnMana"}));
  // The subclass without a description is filed under its base's category.
  EXPECT_EQ(Types(index.GetCatgoryTypes("A")),
            (std::vector<std::string>{"CatTest.OnLevel", "CatTest.OnLevelUpFast"}));
  EXPECT_EQ(index.GetCatgoryTypes("C"), nullptr);
  EXPECT_EQ(index.GetCatgoryTypes(Str()), nullptr);
  EXPECT_EQ(index.BaseType(), &TypeOf<Trigger>());
}

TEST_F(CatgorysTest, FindsEachTypesOwnEntry) {
  const Catgorys index(TypeOf<Trigger>());
  struct Case {
    const TypeMeta* type;
    const char* desc;  // null: no entry
  };
  const Case cases[] = {
      {&TypeOf<OnHit>(), "单位被攻击"},
      {&TypeOf<OnLevelUpFast>(), "单位升级"},  // its own entry, under the base's text
      {&TypeOf<OnLevel>(), "单位升级"},
      {&TypeOf<OnQuiet>(), nullptr},
      {&TypeOf<Trigger>(), nullptr},            // abstract: not indexed
      {&TypeOf<Beep>(), nullptr},               // described, but another family
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type->FullName());
    const Ref<TypeDescAttribute> entry = index.GetTypeDescAttribute(*c.type);
    if (c.desc == nullptr) {
      EXPECT_EQ(entry, nullptr);
      continue;
    }
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->DataType, c.type);
    EXPECT_EQ(entry->ToString(), c.desc);
  }
}

TEST_F(CatgorysTest, SharedIndexIsBuiltOnceAndKept) {
  const Ref<Catgorys> first = Catgorys::GetCatgory(TypeOf<Trigger>());
  EXPECT_EQ(Catgorys::GetCatgory(TypeOf<Trigger>()), first);
  EXPECT_NE(Catgorys::GetCatgory(TypeOf<Signal>()), first);

  // Reassigning the base does not rebuild the index.
  const Ref<Catgorys> mine = New<Catgorys>(TypeOf<Trigger>());
  mine->SetBaseType(&TypeOf<Signal>());
  EXPECT_EQ(mine->BaseType(), &TypeOf<Signal>());
  EXPECT_EQ(Names(mine->CatgoryNames()), (std::vector<std::string>{"B", "A"}));
}

TEST_F(CatgorysTest, ConcurrentFirstRequestsShareOneIndex) {
  constexpr int kThreads = 8;
  std::vector<Ref<Catgorys>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&seen, i] { seen[static_cast<size_t>(i)] = Catgorys::GetCatgory(TypeOf<Signal>()); });
  for (auto& t : threads) t.join();
  for (const auto& s : seen) EXPECT_EQ(s, seen[0]);
  ASSERT_NE(seen[0], nullptr);
  EXPECT_EQ(Names(seen[0]->CatgoryNames()), (std::vector<std::string>{"sound"}));
  EXPECT_EQ(Types(seen[0]->GetCatgoryTypes("sound")), (std::vector<std::string>{"CatTest.Beep"}));
}

}  // namespace
}  // namespace CatTest
