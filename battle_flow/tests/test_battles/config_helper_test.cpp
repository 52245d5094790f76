// ConfigHelper: the number parser and the property hooks' fall-backs.

#include "battle_flow/data/config_helper.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "base/lang/exceptions.h"

namespace {

// A null text and an empty one differ: the first reads as 0, the second is refused. Spaces around
// the number and a leading plus are accepted.
TEST(ConfigHelperTest, StrToIntReadsDecimalTextAndRefusesTheRest) {
  struct Case {
    CommonLang::Str text;
    std::optional<int32_t> value;  // none: FormatException
  };
  const std::vector<Case> cases = {
      {CommonLang::Str(), 0},
      {"42", 42},
      {" -7 ", -7},
      {"+3", 3},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"1.5", std::nullopt},
      {"12a", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.IsNull() ? "<none>" : c.text.str());
    if (c.value)
      EXPECT_EQ(ConfigHelper::StrToInt(c.text), *c.value);
    else
      EXPECT_THROW(ConfigHelper::StrToInt(c.text), CommonLang::FormatException);
  }
  // One above the largest int32_t. It is well-formed but too big and raises another exception, so
  // it can't be a row of the table, where a missing value means FormatException.
  EXPECT_THROW(ConfigHelper::StrToInt("2147483648"), CommonLang::OverflowException);
}

TEST(ConfigHelperTest, UnsetOrEmptyPropertyHooksGiveDefaultProperties) {
  ConfigHelper::ResetForTests();
  const auto unset = ConfigHelper::HeroProp(1, 2, 3, 4, 5);
  ASSERT_NE(unset, nullptr);
  EXPECT_EQ(unset->Atk, HalvoCommon::HalvoActorProp().Atk);
  ConfigHelper::AddProp(unset, 9, 1);  // no hook: nothing

  std::vector<int32_t> asked;
  // The hook is static but refers to the local vector, so it must be reset before the test
  // returns.
  ConfigHelper::GetPetProp = [&](int32_t id, int32_t quality, int32_t level, int32_t star,
                                 int32_t strong) {
    asked = {id, quality, level, star, strong};
    return id == 0 ? nullptr : CommonLang::New<HalvoCommon::HalvoActorProp>();
  };
  // The hook answers null for id 0, and PetProp has to put default properties in its place.
  EXPECT_NE(ConfigHelper::PetProp(0, 1, 1, 1, 1), nullptr);
  ConfigHelper::PetProp(7, 0, 2, 3, 10000);
  EXPECT_EQ(asked, (std::vector<int32_t>{7, 0, 2, 3, 10000}));
  ConfigHelper::ResetForTests();
}

}  // namespace
