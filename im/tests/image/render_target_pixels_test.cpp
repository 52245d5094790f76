// The render-target read-back the shrink routine draws through: enlarged
// draws take the nearest pixel, and whatever falls outside the target or
// the destination texture is skipped.

#include <gtest/gtest.h>

#include <memory>

#include "platform/assets/asset.h"
#include "platform/engine/render/render_target_pixels.h"

namespace {

using Platform::Assets::Texture;
using Platform::Engine::Color;
using Platform::Engine::RenderTargetPixels;
using Platform::Engine::RenderTexture;

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

TEST(RenderTargetPixelsTest, DrawsStretchedAndReadsBackIntoATexture) {
  auto source = std::make_shared<Texture>("src", 2, 1);
  source->SetPixels({kRed, kBlue});
  RenderTargetPixels target(std::make_shared<RenderTexture>(4, 2, 0));
  EXPECT_EQ(target.GetPixel(0, 0), Color{});  // starts transparent black

  target.DrawTexture(*source, 0, 0, 4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(target.GetPixel(x, y), x < 2 ? kRed : kBlue) << x << "," << y;

  // Half outside on the right and below: the inside part is drawn.
  target.DrawTexture(*source, 3, -1, 2, 2);
  EXPECT_EQ(target.GetPixel(3, 0), kRed);
  EXPECT_EQ(target.GetPixel(3, 1), kBlue);  // untouched
  EXPECT_EQ(target.GetPixel(4, 0), Color{});

  Texture dest("dest", 3, 3);
  target.ReadPixels(2, 0, 2, 2, dest, 1, 2);  // the top row of the block is outside dest
  EXPECT_EQ(dest.GetPixel(1, 2), kBlue);
  EXPECT_EQ(dest.GetPixel(2, 2), kRed);
  EXPECT_EQ(dest.GetPixel(0, 2), Color{});
  EXPECT_EQ(dest.ApplyCount(), 0);
}

}  // namespace
