// Texture pixels: writes stored in the texture's format (RGBA32 with 8-bit
// channels, RGB24 and RGB565 without alpha), bounds, block and whole-texture writes,
// storage made on the first write, and the upload counter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/asset.h"

namespace Platform::Assets {
namespace {

using Engine::Color;

TEST(TexturePixelsTest, WritesAreStoredInTheFormat) {
  struct Case {
    std::string name;
    TextureFormat format;
    Color written;
    Color read;
  };
  const std::vector<Case> cases = {
      {"rgba32 rounds to 8 bits", TextureFormat::RGBA32, {0.0745098f, 1, 0, 0.5f}, {19 / 255.0f, 1, 0, 128 / 255.0f}},
      {"rgba32 clamps", TextureFormat::RGBA32, {-1, 2, 0.5f, 1}, {0, 1, 128 / 255.0f, 1}},
      {"rgb565 drops alpha", TextureFormat::RGB565, {1, 0.5f, 0, 0.25f}, {1, 32 / 63.0f, 0, 1}},
      {"rgb565 rounds to 5-6-5", TextureFormat::RGB565, {0.5f, 1, 0.1f, 0}, {16 / 31.0f, 1, 3 / 31.0f, 1}},
      {"rgb24 rounds to 8 bits, drops alpha", TextureFormat::RGB24, {0.0745098f, -1, 0.5f, 0.25f},
       {19 / 255.0f, 0, 128 / 255.0f, 1}},
  };
  for (const Case& c : cases) {
    Texture texture("T", 4, 3, c.format);
    texture.SetPixel(3, 2, c.written);
    EXPECT_EQ(texture.GetPixel(3, 2), c.read) << c.name;
    EXPECT_EQ(texture.Quantize(c.written), c.read) << c.name;
    EXPECT_EQ(texture.Format(), c.format) << c.name;
  }
}

TEST(TexturePixelsTest, UnwrittenPixelsAndOutsideReadAsZeros) {
  Texture plain("Atlas", 64, 64);
  EXPECT_FALSE(plain.HasPixelData());  // a texture only read holds no pixels
  EXPECT_EQ(plain.GetPixel(5, 5), (Color{}));
  EXPECT_EQ(plain.Format(), TextureFormat::RGBA32);
  EXPECT_FALSE(plain.MipChain());

  Texture rgb("Rgb", 2, 2, TextureFormat::RGB565, true);
  EXPECT_EQ(rgb.GetPixel(1, 1), (Color{0, 0, 0, 1}));
  EXPECT_TRUE(rgb.MipChain());

  Texture rgb24("Rgb24", 2, 2, TextureFormat::RGB24);
  EXPECT_EQ(rgb24.GetPixel(0, 1), (Color{0, 0, 0, 1}));

  Texture texture("T", 2, 2);
  texture.SetPixel(-1, 0, {1, 1, 1, 1});
  texture.SetPixel(2, 0, {1, 1, 1, 1});
  texture.SetPixel(0, 2, {1, 1, 1, 1});
  EXPECT_FALSE(texture.HasPixelData());
  texture.SetPixel(1, 0, {1, 1, 1, 1});
  EXPECT_TRUE(texture.HasPixelData());
  EXPECT_EQ(texture.GetPixel(2, 0), (Color{}));
  EXPECT_EQ(texture.GetPixel(0, 0), (Color{}));
  EXPECT_EQ(texture.GetPixel(1, 0), (Color{1, 1, 1, 1}));
}

TEST(TexturePixelsTest, Rgb24PixelsDoNotOverlapTheirNeighbours) {
  // Three bytes a pixel: each of a row of distinct pixels reads back as
  // written, the last one included.
  Texture texture("T", 5, 2, TextureFormat::RGB24);
  std::vector<Color> colors;
  for (int32_t i = 0; i < 10; ++i) colors.push_back({i / 255.0f, (20 + i) / 255.0f, (40 + i) / 255.0f, 0});
  texture.SetPixels(colors);
  for (Color& color : colors) color.a = 1;
  EXPECT_EQ(texture.GetPixels(), colors);
  texture.SetPixel(2, 1, {1, 1, 1, 1});
  EXPECT_EQ(texture.GetPixel(1, 1), colors[6]);
  EXPECT_EQ(texture.GetPixel(3, 1), colors[8]);
}

TEST(TexturePixelsTest, BlockAndWholeWritesRunRowByRowFromTheBottom) {
  const Color a{1, 0, 0, 1}, b{0, 1, 0, 1}, c{0, 0, 1, 1}, d{1, 1, 1, 1}, z{};
  Texture texture("T", 3, 3);
  // A 2 x 2 block at (2, 1) reaches past the right edge: its outside
  // column is skipped.
  texture.SetPixels(2, 1, 2, 2, {a, b, c, d});
  EXPECT_EQ(texture.GetPixels(), (std::vector<Color>{z, z, z, z, z, a, z, z, c}));
  // Lists of the wrong length change nothing.
  texture.SetPixels(0, 0, 2, 2, {a, b, c});
  texture.SetPixels({a, b});
  EXPECT_EQ(texture.GetPixels(), (std::vector<Color>{z, z, z, z, z, a, z, z, c}));
  texture.SetPixels({a, b, c, d, a, b, c, d, a});
  EXPECT_EQ(texture.GetPixel(0, 0), a);
  EXPECT_EQ(texture.GetPixel(2, 0), c);
  EXPECT_EQ(texture.GetPixel(0, 1), d);
  EXPECT_EQ(texture.GetPixel(2, 2), a);
}

TEST(TexturePixelsTest, ApplyCountsUploads) {
  Texture texture("T", 1, 1);
  EXPECT_EQ(texture.ApplyCount(), 0);
  texture.Apply();
  texture.Apply();
  EXPECT_EQ(texture.ApplyCount(), 2);
}

}  // namespace
}  // namespace Platform::Assets
