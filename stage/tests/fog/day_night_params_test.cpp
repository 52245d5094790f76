// The built-in day-and-night parameter sets and how a set reaches a
// material or a property block.

#include "stage/fog/day_night_params.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/render/material.h"
#include "platform/engine/render/material_property_block.h"

namespace {

using Platform::Engine::Color;
using Platform::Engine::Material;
using Platform::Engine::MaterialPropertyBlock;
using Platform::Engine::Vector4;

// Checks three fixed parameter sets against literal values, then writes each one to a material and
// to a property block and looks at which properties arrive. The last test sends a set through a
// material and back, and confirms that a clone can change alone. Expected colours are given as
// channel values out of 225 with alpha 1, so 225 becomes 1.0 and 79 becomes about 0.351.
Color Over225(float r, float g, float b) { return Color{r / 225.0f, g / 225.0f, b / 225.0f, 1.0f}; }

TEST(DayNightParamsTest, StaticSetsHoldTheirColoursLightsAndStrength) {
  struct Case {
    const char* name;
    const DayNightParams& set;
    Color night, early, noor, evening;
    // Order is night, early, noor, evening, the same order in which the loop below reads the
    // indexes 0 to 3.
    float lights[4];
    // The fog set's -1 is not a real strength: it is the value for which SetMaterial leaves the
    // property out.
    float strength;
  };
  const Case cases[] = {
      {"map", DayNightParams::MapParams, Over225(35, 79, 190), Over225(170, 186, 225), Over225(225, 225, 225),
       Over225(225, 215, 184), {1.49f, 1, 1, 0.92f}, 1.408f},
      {"unit", DayNightParams::MapUnitParams, Over225(35, 79, 190), Over225(170, 186, 225), Over225(225, 225, 225),
       Over225(225, 215, 184), {1.49f, 1, 1, 0.92f}, 1},
      {"fog", DayNightParams::MapFogParams, Over225(72, 87, 128), Over225(126, 126, 130), Over225(225, 225, 225),
       Over225(120, 120, 120), {1.1f, 1, 0.2f, 1}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.set.NightColor, c.night);
    EXPECT_EQ(c.set.EarlyColor, c.early);
    EXPECT_EQ(c.set.NoorColor, c.noor);
    EXPECT_EQ(c.set.EveningColor, c.evening);
    EXPECT_FLOAT_EQ(c.set.NoorColor.r, 1.0f);  // 225 is full, not 255
    EXPECT_EQ(c.set.NightLight, c.lights[0]);
    EXPECT_EQ(c.set.EarlyLight, c.lights[1]);
    EXPECT_EQ(c.set.NoorLight, c.lights[2]);
    EXPECT_EQ(c.set.EveningLight, c.lights[3]);
    EXPECT_EQ(c.set.DynamicLightStrength, c.strength);
    // The extra parentheses are needed because the preprocessor would otherwise split the braced
    // value at its commas into several macro arguments.
    EXPECT_EQ(c.set.TimeInterval, (Vector4{60, 10, 600, 10}));
  }
  EXPECT_EQ(DayNightParams::ConfigTimeInterval, (Vector4{60, 10, 600, 10}));
}

TEST(DayNightParamsTest, SetMaterialWritesEveryValueAndSkipsTheStrengthAtMinusOne) {
  struct Case {
    const char* name;
    const DayNightParams& set;
    bool writesStrength;
  };
  const Case cases[] = {
      {"map", DayNightParams::MapParams, true},
      {"unit", DayNightParams::MapUnitParams, true},
      {"fog", DayNightParams::MapFogParams, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both targets are new for each case. A strength left over from the map or unit case would
    // make the absence check of the fog case fail.
    Material material(nullptr, "m");
    MaterialPropertyBlock block;
    c.set.SetMaterial(material);
    c.set.SetMaterial(block);
    for (const char* name : {"_NightColor", "_EarlyColor", "_NoorColor", "_EveningColor", "_NightLight", "_EarlyLight",
                             "_NoorLight", "_EveningLight", "_TimeInterval"}) {
      EXPECT_TRUE(material.HasProperty(name)) << name;
      EXPECT_TRUE(block.HasProperty(name)) << name;
    }
    EXPECT_EQ(material.HasProperty("_DynamicLightStrength"), c.writesStrength);
    EXPECT_EQ(block.HasProperty("_DynamicLightStrength"), c.writesStrength);
    // The value is read back only where it was written; for the fog set the absence checked above
    // is the whole expectation.
    if (c.writesStrength) {
      EXPECT_EQ(material.GetFloat("_DynamicLightStrength"), c.set.DynamicLightStrength);
      EXPECT_EQ(block.GetFloat("_DynamicLightStrength"), c.set.DynamicLightStrength);
    }
    EXPECT_EQ(block.GetColor("_EveningColor"), c.set.EveningColor);
    EXPECT_EQ(block.GetFloat("_NoorLight"), c.set.NoorLight);
    EXPECT_EQ(material.GetVector("_TimeInterval"), c.set.TimeInterval);
  }
}

TEST(DayNightParamsTest, CreateReadsTheMaterialBackWithStrengthZero) {
  Material material(nullptr, "m");
  DayNightParams::MapParams.SetMaterial(material);
  const DayNightParams read = DayNightParams::CreateDayNightParams(material);
  DayNightParams expected = DayNightParams::MapParams;
  // The material holds 1.408 at this point, yet the set read back carries 0, so the expected copy
  // has to differ from MapParams in this one field.
  expected.DynamicLightStrength = 0;
  EXPECT_EQ(read, expected);

  DayNightParams copy = DayNightParams::Clone(read);
  EXPECT_EQ(copy, read);
  // Changing the clone to 7 must leave the set it came from at 1.49.
  copy.NightLight = 7;
  EXPECT_NE(copy.NightLight, read.NightLight);
}

}  // namespace
