/*
 * Draws small textures into square pictures and checks single pixels, then writes pictures to a
 * PNG and reads it back through Cairo. Texture rows count from the bottom and picture rows from
 * the top, so the expected positions are flipped. Refusals return an empty or false result, with
 * the reason in an optional string.
 */
#include "platform/snapshot/texture_snapshot.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/assets/asset.h"

namespace {

using Platform::Assets::Texture;
using Platform::Assets::TextureFormat;
using Platform::Engine::Color;
using Platform::Snapshot::DrawTexture;
using Platform::Snapshot::SceneImage;
using Platform::Snapshot::WriteImagesPng;

// Pixels are 0xAARRGGBB.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlack = 0xFF000000;

TEST(TextureSnapshotTest, TheLowerLeftTexelLandsAtTheLowerLeftOfThePicture) {
  Texture texture("fog", 4, 2, TextureFormat::RGBA32);
  texture.SetPixel(0, 0, Color{1, 0, 0, 1});
  std::string why;
  const auto image = DrawTexture(texture, 8, &why);
  ASSERT_TRUE(image) << why;
  // Each texel covers 2 x 4 pixels; the texture's row 0 is the picture's bottom half.
  EXPECT_EQ(image->At(0, 7), kRed);
  // The far corner of the red texel, which covers x 0 to 1 and y 4 to 7.
  EXPECT_EQ(image->At(1, 4), kRed);
  EXPECT_EQ(image->At(2, 7), kBlack);
  EXPECT_EQ(image->At(0, 3), kBlack);
}

TEST(TextureSnapshotTest, AlphaDrawsOverBlackAndAnUnwrittenTextureIsBlack) {
  Texture texture("cloud", 1, 1, TextureFormat::RGBA32);
  texture.SetPixel(0, 0, Color{1, 1, 1, 0.5f});
  const auto half = DrawTexture(texture, 1);
  ASSERT_TRUE(half);
  // White at half alpha over black gives 0.5 * 255 = 127.5, rounded to 0x80, and the result is
  // opaque.
  EXPECT_EQ(half->At(0, 0), 0xFF808080u);
  const auto blank = DrawTexture(Texture("blank", 2, 2), 3);
  ASSERT_TRUE(blank);
  for (uint32_t pixel : blank->pixels) EXPECT_EQ(pixel, kBlack);
}

TEST(TextureSnapshotTest, RefusesSidesOutOfRangeAndEmptyTextures) {
  std::string why;
  EXPECT_FALSE(DrawTexture(Texture("t", 2, 2), 0, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(DrawTexture(Texture("t", 2, 2), 20000));
  EXPECT_FALSE(DrawTexture(Texture("empty", 0, 3), 4, &why));
  EXPECT_NE(why.find("empty"), std::string::npos);
}

TEST(TextureSnapshotTest, PicturesShareOnePngSideBySide) {
  SceneImage a{2, 2, std::vector<uint32_t>(4, kRed)};
  SceneImage b{3, 1, std::vector<uint32_t>(3, kBlack)};
  // The process id keeps test runs going on at the same time from sharing a file.
  const auto file = std::filesystem::temp_directory_path() / ("tolvane_texture_snapshot_" + std::to_string(getpid()) + ".png");
  std::string why;
  ASSERT_TRUE(WriteImagesPng({a, b}, file, 1, &why)) << why;
  cairo_surface_t* png = cairo_image_surface_create_from_png(file.string().c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  // Widths add up with the gap of 1: 2 + 1 + 3 = 6. The height is that of the taller picture.
  EXPECT_EQ(cairo_image_surface_get_width(png), 6);
  EXPECT_EQ(cairo_image_surface_get_height(png), 2);
  const auto* row0 = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(png));
  EXPECT_EQ(row0[0], kRed);
  // The second picture starts after the first and the gap, at x = 3, aligned at the top.
  EXPECT_EQ(row0[3], kBlack);
  // Frees the pixels row0 points to, so it has to follow the checks.
  cairo_surface_destroy(png);
  std::filesystem::remove(file);
  EXPECT_FALSE(WriteImagesPng({}, file, 1, &why));
}

}  // namespace
