/*
 * Checks that a configuration object starts with known defaults and survives a trip through XML
 * text. The comparison walks the type's reflected field list, so a field added there is compared
 * without a change here. The last test reads a document holding only two elements and expects the
 * other fields to stay as constructed.
 */
#include "zone/data/config.h"

#include <gtest/gtest.h>

#include "base/binding/xml_util.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::Ref;
using CommonLang::XmlUtil;

// Every field of `a` equals the same field of `b`.
void ExpectSameFields(const Config& a, const Config& b) {
  // EXPECT does not stop the loop, so one run names each differing field.
  for (const auto* field : Config::StaticType().Fields())
    EXPECT_TRUE(field->GetValue(&a).Equals(field->GetValue(&b))) << field->Name();
}

TEST(ConfigTest, DefaultsAreTheEngineConstants) {
  const Config cfg;
  // Adding or removing a reflected field fails here, a reminder to look at the defaults below.
  EXPECT_EQ(Config::StaticType().Fields().size(), 29u);
  EXPECT_EQ(cfg.SYSTEM_FPS, 30);
  EXPECT_FLOAT_EQ(cfg.GLOBAL_GRAVITY, 9.8f);
  EXPECT_EQ(cfg.GLOBAL_MOVE_IMPACT_DEPTH, 10u);
  EXPECT_TRUE(cfg.PLAYER_NONE_TOUCH);
  EXPECT_FALSE(cfg.OBJECT_NONE_TOUCH);
  EXPECT_FLOAT_EQ(cfg.OBJECT_MOVE_TO_MIN_STEP_SEC, 0.3f);
  EXPECT_EQ(cfg.UNIT_SKILL_CDMS, 2000);
  EXPECT_EQ(cfg.AI_NPC_CHECK_IN_GUARD_LIMIT_TIME_MS, 500);
  EXPECT_FLOAT_EQ(cfg.AI_NPC_ATTACK_IDLE_SCATTER_PCT, 25.0f);
}

TEST(ConfigTest, XmlRoundTripKeepsEveryField) {
  auto cfg = CommonLang::New<Config>();
  // The four values differ from the defaults (30, 9.8, false, 10), so a field lost on the way
  // would come back as its default and be noticed.
  cfg->SYSTEM_FPS = 60;
  cfg->GLOBAL_GRAVITY = 12.5f;
  cfg->OBJECT_NONE_TOUCH = true;
  cfg->GLOBAL_MOVE_IMPACT_DEPTH = 3;
  const std::string text = XmlUtil::ToString(*XmlUtil::ObjectToXml(cfg));
  const auto doc = XmlUtil::FromString(text);
  EXPECT_STREQ(doc->document_element().name(), "Config");
  EXPECT_STREQ(doc->document_element().attribute("type").value(), "CommonAI.Zone.Config");
  const auto read = XmlUtil::XmlToObject<Ref<Config>>(doc, nullptr);
  ASSERT_NE(read, nullptr);
  ExpectSameFields(*read, *cfg);
}

TEST(ConfigTest, MissingElementsKeepTheirDefaults) {
  const auto doc = XmlUtil::FromString(
      "<Config type=\"CommonAI.Zone.Config\"><SYSTEM_FPS>0</SYSTEM_FPS>"
      "<PLAYER_NONE_TOUCH>False</PLAYER_NONE_TOUCH></Config>");
  const auto read = XmlUtil::XmlToObject<Ref<Config>>(doc, nullptr);
  ASSERT_NE(read, nullptr);
  Config expected;
  // Zero and false are real values when written out: they must replace 30 and true, not count as
  // absent.
  expected.SYSTEM_FPS = 0;
  expected.PLAYER_NONE_TOUCH = false;
  ExpectSameFields(*read, expected);
}

}  // namespace
}  // namespace CommonAI::Zone
