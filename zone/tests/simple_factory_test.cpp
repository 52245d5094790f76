/*
 * Checks that the factory held by TemplateManager names the Simple blocks as its property types,
 * and that cloning a block gives a separate object of the same runtime class.
 */
#include <gtest/gtest.h>

#include "base/binding/type_of.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/instance/simple_properties.h"

namespace CommonAI::Zone::Instance {
namespace {

TEST(SimpleFactoryTest, RecordsTheSimpleBlocks) {
  InstanceZoneFactory& factory = TemplateManager::Factory();
  EXPECT_EQ(factory.UnitPropertiesType, &SimpleUnitProperties::StaticType());
  EXPECT_EQ(factory.TargetPropertiesType, &SimpleTargetProperties::StaticType());
  EXPECT_EQ(factory.ExtConfigType, &SimpleCFG::StaticType());
  EXPECT_FALSE(factory.CreateSkillProperties()->IsUnitBaseSkill());
  auto block = factory.CreateBuffProperties();
  auto copy = block->Clone();
  ASSERT_NE(copy, nullptr);
  // Both sides are compared as Object pointers, so inequality means that Clone built another
  // object.
  EXPECT_NE(copy.get(), dynamic_cast<CommonLang::Object*>(block.get()));
  EXPECT_EQ(&CommonLang::TypeOf(*copy), &SimpleBuffProperties::StaticType());
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
