/*
 * Checks how four colour components are packed into one 32-bit value, alpha in the top byte, then
 * red, green and blue. Integer and float inputs are both limited to their range first, and the
 * named colours are compared as packed values.
 */
#include "zone/editor/editor_attributes.h"

#include <gtest/gtest.h>

#include <limits>

namespace CommonAI::Zone::ZoneEditor {
namespace {

TEST(ColorValueAttributeTest, PacksClampedComponents) {
  struct Case {
    int32_t a, r, g, b;
    uint32_t expected;
  };
  // In the first row 300 becomes 255, -5 becomes 0 and 128 is 0x80, giving FF 00 80 00.
  const Case cases[] = {
      {300, -5, 128, 0, 0xFF008000u},
      {0, 0, 0, 0, 0u},
      {255, 64, 64, 64, 0xFF404040u},
  };
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<uint32_t>(ColorValueAttribute::FromARGB(c.a, c.r, c.g, c.b)), c.expected);

  // 0.5 * 255 is 127.5, and the fraction is cut off, not rounded: 0x7F.
  EXPECT_EQ(static_cast<uint32_t>(ColorValueAttribute::FromARGB(1.0f, 0.5f, 0.0f, 0.0f)), 0xFF7F0000u);
  // 2 is limited to 1, -1 to 0, and NaN counts as 0.
  EXPECT_EQ(static_cast<uint32_t>(ColorValueAttribute::FromARGB(2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                                                                 1.0f)),
            0xFF0000FFu);
}

TEST(ColorValueAttributeTest, NamedColours) {
  EXPECT_EQ(static_cast<uint32_t>(ColorValueAttribute::COLOR_GREEN), 0xFF00FF00u);
  EXPECT_EQ(static_cast<uint32_t>(ColorValueAttribute::COLOR_LIGHT_GREEN), 0xFF80FF80u);
  EXPECT_EQ(static_cast<uint32_t>(ColorValueAttribute::COLOR_DARK_GRAY), 0xFF404040u);
  EXPECT_EQ(static_cast<uint32_t>(ColorValueAttribute::COLOR_RED), 0xFFFF0000u);
  EXPECT_EQ(static_cast<uint32_t>(ColorValueAttribute::COLOR_LIGHT_BLUE), 0xFF8080FFu);
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor
