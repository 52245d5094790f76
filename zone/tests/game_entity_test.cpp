/*
 * Exercises two sides of GameEntity: disposal that cleans up once per life, and a store of keyed
 * attributes whose typed reads convert or throw. CountingEntity hooks into the clean-up, counts it
 * and calls Dispose again from within, so the tests that dispose one also cover re-entry.
 * ResetDesposed begins a new life, after which the next Dispose cleans up again.
 */
#include "zone/instance/game_entity.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::Dyn;
using CommonLang::Object;
using CommonLang::Ref;
using CommonLang::Str;

// Counts its clean-ups and disposes itself again from inside one.
class CountingEntity : public GameEntity {
 public:
  int cleanups = 0;

 protected:
  void Disposing() override {
    ++cleanups;
    GameEntity::Disposing();
    // Must return without reaching Disposing again. If the entity were marked only after its
    // clean-up, this call would recurse without end.
    Dispose();
  }
};

// Unrelated to CountingEntity, so a cast from one to the other has to fail.
class OtherObject : public Object {};

TEST(GameEntityTest, DisposeCleansUpOncePerLife) {
  CountingEntity e;
  EXPECT_FALSE(e.IsDesposed());
  e.Dispose();
  e.Dispose();
  EXPECT_TRUE(e.IsDesposed());
  EXPECT_EQ(e.cleanups, 1);

  // Allows one more clean-up: the two calls below take the count from 1 to 2, not to 3.
  e.ResetDesposed();
  EXPECT_FALSE(e.IsDesposed());
  e.Dispose();
  e.Dispose();
  EXPECT_EQ(e.cleanups, 2);
}

TEST(GameEntityTest, DisposeClearsTheAttributes) {
  CountingEntity e;
  e.SetAttribute("a", 1);
  e.Dispose();
  EXPECT_FALSE(e.IsAttribute("a"));
}

TEST(GameEntityTest, StoresReplacesAndRemoves) {
  CountingEntity e;
  EXPECT_FALSE(e.IsAttribute("k"));
  EXPECT_TRUE(e.RemoveAttribute("k").IsNull());
  EXPECT_TRUE(e.GetAttribute("k").IsNull());

  e.SetAttribute("k", 1);
  // The new value has another type, so a key is not tied to the type first stored under it.
  e.SetAttribute("k", Str("two"));
  EXPECT_EQ(e.GetAttribute("k").Text(), "two");
  EXPECT_EQ(e.RemoveAttribute("k").Text(), "two");
  EXPECT_FALSE(e.IsAttribute("k"));

  e.SetAttribute("n", nullptr);  // a stored null is still an attribute
  EXPECT_TRUE(e.IsAttribute("n"));
}

TEST(GameEntityTest, GetAttributeAsConvertsOrFails) {
  CountingEntity e;
  const auto obj = CommonLang::New<OtherObject>();
  e.SetAttribute("int", int32_t{5});
  e.SetAttribute("text", Str("abc"));
  e.SetAttribute("number_text", Str("12"));
  e.SetAttribute("obj", obj);
  e.SetAttribute("null", nullptr);

  // Values.
  EXPECT_EQ(e.GetAttributeAs<int32_t>("missing"), 0);
  // A missing key gives the default of the requested type. A stored null does so for references
  // only; read as int32_t it throws, as the failing cases show.
  EXPECT_FALSE(e.GetAttributeAs<bool>("missing"));
  EXPECT_TRUE(e.GetAttributeAs<Str>("missing").IsNull());
  EXPECT_EQ(e.GetAttributeAs<Ref<Object>>("missing"), nullptr);
  EXPECT_EQ(e.GetAttributeAs<int32_t>("int"), 5);
  EXPECT_EQ(e.GetAttributeAs<int64_t>("int"), 5);
  // Conversion works both ways: the number 5 becomes text here, and the text 12 becomes a number
  // on the next line.
  EXPECT_EQ(e.GetAttributeAs<Str>("int"), "5");
  EXPECT_EQ(e.GetAttributeAs<int32_t>("number_text"), 12);
  EXPECT_EQ(e.GetAttributeAs<Ref<Object>>("obj"), obj);
  EXPECT_EQ(e.GetAttributeAs<Ref<OtherObject>>("obj"), obj);
  EXPECT_EQ(e.GetAttributeAs<Ref<OtherObject>>("null"), nullptr);

  // Failures.
  struct Case {
    const char* name;
    std::function<void()> read;
  };
  const std::vector<Case> failing = {
      {"text as int", [&] { e.GetAttributeAs<int32_t>("text"); }},
      {"object as int", [&] { e.GetAttributeAs<int32_t>("obj"); }},
      {"null as int", [&] { e.GetAttributeAs<int32_t>("null"); }},
      {"object as another class", [&] { e.GetAttributeAs<Ref<CountingEntity>>("obj"); }},
      {"number as object", [&] { e.GetAttributeAs<Ref<Object>>("int"); }},
  };
  for (const Case& c : failing) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(c.read(), CommonLang::Exception);
  }
  // The loop accepts any CommonLang exception. These two pin the class: text that does not parse
  // is a format error, an object of the wrong class a cast error.
  EXPECT_THROW(e.GetAttributeAs<int32_t>("text"), CommonLang::FormatException);
  EXPECT_THROW(e.GetAttributeAs<Ref<CountingEntity>>("obj"), CommonLang::InvalidCastException);
}

TEST(GameEntityTest, RejectsANullKey) {
  CountingEntity e;
  // A default-made Str is null. Unlike a missing key, it makes even the reads throw.
  const Str none;
  EXPECT_THROW(e.IsAttribute(none), CommonLang::ArgumentNullException);
  EXPECT_THROW(e.SetAttribute(none, 1), CommonLang::ArgumentNullException);
  EXPECT_THROW(e.GetAttribute(none), CommonLang::ArgumentNullException);
  EXPECT_THROW(e.RemoveAttribute(none), CommonLang::ArgumentNullException);
  EXPECT_THROW(e.GetAttributeAs<int32_t>(none), CommonLang::ArgumentNullException);
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
