/*
 * Checks the compact wire forms of positions and directions, first as bare conversions, then
 * written to a memory stream and read back in the half and the full form.
 */
#include "zone/space/move_helper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"

namespace CommonAI::Zone::Helper {
namespace {

TEST(MoveHelperCodecTest, CompactForms) {
  EXPECT_EQ(MoveHelper::ToPos16(1.0f), 255);
  // Positions scale by 255 and lose the fraction: 0.5 gives 127.5, kept as 127, which reads back
  // as 127 / 255.
  EXPECT_EQ(MoveHelper::ToPos16(0.5f), 127);
  EXPECT_NEAR(MoveHelper::ToPosF32(127), 0.49804f, 1e-5f);
  EXPECT_EQ(MoveHelper::ToPos16(-0.5f), static_cast<uint16_t>(-127));  // wraps
  // The angle is brought into one turn: -π/2 becomes 3π/2, and 0.75 × 255 = 191.25 is cut to 191.
  EXPECT_EQ(MoveHelper::ToDirectionD8(-std::numbers::pi_v<float> / 2), 191);
  EXPECT_EQ(MoveHelper::ToDirectionD8(2 * std::numbers::pi_v<float>), 0);
  EXPECT_FLOAT_EQ(MoveHelper::ToDirectionF32(0x1FF), MoveHelper::ToDirectionF32(0xFF));
}

TEST(MoveHelperCodecTest, WritesFiveOrTwelveBytes) {
  for (const bool half : {true, false}) {
    SCOPED_TRACE(half);
    CommonLang::MemoryStream buffer;
    CommonLang::OutputStream out(&buffer, nullptr);
    const float d = -std::numbers::pi_v<float> / 2;
    MoveHelper::WritePosAndDirection(half, 3.0f, 0.5f, d, out);
    EXPECT_EQ(buffer.Position(), half ? 5 : 12);
    // The reader shares the writer's stream, so it must be rewound first.
    buffer.SetPosition(0);
    CommonLang::InputStream in(&buffer, nullptr);
    float x = 0, y = 0, dir = 0;
    MoveHelper::ReadPosAndDirection(half, x, y, dir, in);
    if (half) {
      EXPECT_FLOAT_EQ(x, 765 / 255.0f);
      EXPECT_FLOAT_EQ(dir, 191 * 6.2831855f / 255);
    } else {
      EXPECT_EQ(x, 3.0f);
      EXPECT_EQ(dir, -1.5707964f);  // written unchanged
    }
  }
}

}  // namespace
}  // namespace CommonAI::Zone::Helper
