// Picture helpers: the checked bitmap reader, the shrink sizes and the
// read-back behind them, and the thumbnail road through the JPEG codec.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/tests/support/temp_dir.h"
#include "im/standalone/image_tools.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"

namespace {

using Platform::Assets::Texture;
using Platform::Assets::TextureFormat;
using Platform::Engine::Color;

// The colour of pixel (x, y) in the made bitmaps, as bytes.
uint8_t Red(int x, int y) { return static_cast<uint8_t>(10 + 40 * x + y); }
// Each channel follows its own pattern, so swapped channels or rows show up. Pixel (1, 2) has red
// 52, green 141 and blue 29. In large bitmaps the values wrap at 256, which does no harm where
// only the size matters.
uint8_t Green(int x, int y) { return static_cast<uint8_t>(200 - 30 * y + x); }
uint8_t Blue(int x, int y) { return static_cast<uint8_t>(7 * x + 11 * y); }

// Writes the low byte first, as bitmap headers store numbers: 54 becomes 36 00 00 00 in hex. The
// caller must make sure that four bytes exist at the offset.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A bottom-up bitmap with every row padded to 4 bytes; padding and the
// fourth byte of 32-bit pixels are filled with 0xEE.
std::vector<uint8_t> MakeBmp(int width, int height, int bits) {
  const int pixelBytes = bits / 8;
  // Rounds the row up to a multiple of 4: three 24-bit pixels take 9 bytes, and (9 + 3) / 4 * 4
  // gives 12.
  const int stride = (width * pixelBytes + 3) / 4 * 4;
  // The headers take 54 bytes, 14 for the file and 40 for the picture info; the pixel rows follow
  // directly.
  std::vector<uint8_t> b(54 + static_cast<size_t>(stride) * height, 0xEE);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  Put32(b, 6, 0);
  // Offset of the pixel data, then the size of the info header, the width and the height.
  Put32(b, 10, 54);
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<uint32_t>(width));
  Put32(b, 22, static_cast<uint32_t>(height));
  b[26] = 1;
  b[27] = 0;
  b[28] = static_cast<uint8_t>(bits);
  b[29] = 0;
  // Clears the rest of the header, which would otherwise keep the 0xEE filling. The compression
  // field is among these bytes, and 0 means uncompressed.
  for (size_t i = 30; i < 54; ++i) b[i] = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const size_t at = 54 + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * pixelBytes;
      // Bitmaps store blue first and red last.
      b[at] = Blue(x, y);
      b[at + 1] = Green(x, y);
      b[at + 2] = Red(x, y);
    }
  return b;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that can't be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ImageToolsTest : public ::testing::Test {
 protected:
  // The thumbnail folder and the routine host are class-wide, so they are reset before and after
  // each test to keep one test's host out of the next.
  void SetUp() override { ImageTools::ResetForTests(); }
  void TearDown() override { ImageTools::ResetForTests(); }
};

TEST_F(ImageToolsTest, BitmapRowsSkipTheirPadding) {
  struct Case {
    int width, bits, padding;
  };
  // The widths cover every possible padding: 3 px take 9 bytes and need 3 more, 1 px needs 1, 2 px
  // need 2, and 4 px need none. At 32 bits a row is a multiple of 4 by itself.
  const Case cases[] = {{3, 24, 3}, {4, 24, 0}, {3, 32, 0}, {1, 24, 1}, {2, 24, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " px, " + std::to_string(c.bits) + " bits");
    const int height = 3;
    const std::vector<uint8_t> bmp = MakeBmp(c.width, height, c.bits);
    // Checks the test's own bitmap maker first, so that a wrong stride there isn't blamed on the
    // reader.
    ASSERT_EQ(bmp.size(), 54u + static_cast<size_t>(height) * (c.width * c.bits / 8 + c.padding));
    const auto texture = ImageTools::ReadBmp(bmp, "t");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), static_cast<uint32_t>(c.width));
    EXPECT_EQ(texture->Height(), static_cast<uint32_t>(height));
    EXPECT_EQ(texture->Format(), TextureFormat::RGBA32);
    EXPECT_TRUE(texture->MipChain());
    // The pixels are applied once for the whole picture, not per row or pixel.
    EXPECT_EQ(texture->ApplyCount(), 1);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < c.width; ++x) {
        // The same x and y are used for writing and reading: the first row in the file is row 0 of
        // the texture, so the reader must not flip the picture.
        const Color p = texture->GetPixel(x, y);
        EXPECT_NEAR(p.r, Red(x, y) / 255.0f, 1e-6) << x << "," << y;
        EXPECT_NEAR(p.g, Green(x, y) / 255.0f, 1e-6) << x << "," << y;
        EXPECT_NEAR(p.b, Blue(x, y) / 255.0f, 1e-6) << x << "," << y;
        // The fourth byte of a 32-bit pixel is 0xEE here, which would read as about 0.93; an alpha
        // of 1 shows that it is ignored.
        EXPECT_EQ(p.a, 1.0f);
      }
    // The last row needs its pixels, not its padding.
    std::vector<uint8_t> cut(bmp.begin(), bmp.end() - c.padding);
    EXPECT_NE(ImageTools::ReadBmp(cut, "t"), nullptr);
    // One byte less cuts into the last pixel. At 32 bits the lost byte is the ignored fourth one,
    // and the file is still refused.
    cut.pop_back();
    EXPECT_EQ(ImageTools::ReadBmp(cut, "t"), nullptr);
  }
}

TEST_F(ImageToolsTest, BadBitmapHeadersAreRefused) {
  struct Case {
    const char* name;
    size_t at;
    uint32_t value;
    int bytes;  // 4, 2 or 1
  };
  // The negative height is -2 as a signed number. The offset 0xFFFFFFF0 lies so close to the
  // 32-bit limit that adding the pixel size in 32 bits would wrap to a small number and pass a
  // careless range check.
  const Case cases[] = {
      {"no BM", 0, 'X', 1},
      {"info size 39", 14, 39, 4},
      {"zero width", 18, 0, 4},
      {"zero height", 22, 0, 4},
      {"negative height", 22, 0xFFFFFFFEu, 4},
      {"huge width", 18, 1u << 20, 4},
      {"huge height", 22, static_cast<uint32_t>(ImageTools::kMaxImageSide) + 1, 4},
      {"16 bits", 28, 16, 2},
      {"8 bits", 28, 8, 2},
      {"data offset past the end", 10, 0xFFFFFFF0u, 4},
      {"data offset one byte late", 10, 55, 4},
  };
  // Four 24-bit pixels fill 12 bytes without padding, so the file is exactly 54 + 24 = 78 bytes.
  // With the data offset at 55 one real byte is lacking; a padded last row would hide that.
  const std::vector<uint8_t> good = MakeBmp(4, 2, 24);
  ASSERT_NE(ImageTools::ReadBmp(good, "good"), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the good file and changes one field, so the refusal can only come from
    // that field.
    std::vector<uint8_t> bad = good;
    if (c.bytes == 4) Put32(bad, c.at, c.value);
    if (c.bytes == 2) bad[c.at] = static_cast<uint8_t>(c.value), bad[c.at + 1] = 0;
    if (c.bytes == 1) bad[c.at] = static_cast<uint8_t>(c.value);
    // Made anew for each case, so the count of one entry belongs to this refusal alone.
    const Platform::Engine::LogCapture log;
    EXPECT_EQ(ImageTools::ReadBmp(bad, "bad"), nullptr);
    EXPECT_EQ(log.Entries().size(), 1u);
  }
  // An empty file, one with just the two letters, and one a byte short of the full header: the
  // length has to be checked before any field is read.
  for (size_t size : {0, 2, 53}) {
    const std::vector<uint8_t> shortFile(good.begin(), good.begin() + static_cast<ptrdiff_t>(size));
    EXPECT_EQ(ImageTools::ReadBmp(shortFile, "short"), nullptr) << size;
  }
  EXPECT_EQ(ImageTools::loadBmp("/nonexistent/none.bmp"), nullptr);
}

TEST_F(ImageToolsTest, ShrinkSizesFitTheLongerSide) {
  struct Case {
    int32_t sw, sh;
    float width, height;
    // No value means that the picture is left as it is.
    std::optional<ImageTools::Size> want;
  };
  // For 301 x 300 the height becomes 300 * 300 / 301 = 299.003, cut to 299. 400 x 200 has 80000
  // pixels against the box's 90000 and stays. With a 300.9 x 1001 box the height is 1000 * 300.9 /
  // 1001 = 300.6, cut to 300; with the width already cut to 300 it would be 299. For 100000 x 1
  // the height of 0.003 is raised to 1.
  const Case cases[] = {
      {1000, 500, 300, 300, ImageTools::Size{300, 150}},
      {500, 1000, 300, 300, ImageTools::Size{150, 300}},
      {200, 100, 300, 300, std::nullopt},
      {300, 300, 300, 300, std::nullopt},  // exactly the limit fits
      {301, 300, 300, 300, ImageTools::Size{300, 299}},
      {400, 200, 300, 300, std::nullopt},  // fewer pixels than the box, though wider
      // A box taller than the source: the untruncated width scales the height.
      {1001, 1000, 300.9f, 1001, ImageTools::Size{300, 300}},
      {1001, 1000, 300.9f, 999, ImageTools::Size{300, 299}},
      {1000, 1001, 1001, 300.9f, ImageTools::Size{300, 300}},
      {1000, 1001, 999, 300.9f, ImageTools::Size{299, 300}},
      {100000, 1, 300, 300, ImageTools::Size{300, 1}},  // never shrinks to nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sw) + "x" + std::to_string(c.sh));
    const auto got = ImageTools::ShrinkSize(c.sw, c.sh, c.width, c.height);
    // Asserted first, so the expected size is read only when both sides hold one.
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (got) {
      EXPECT_EQ(*got, *c.want) << got->width << "x" << got->height;
    }
  }
}

TEST_F(ImageToolsTest, ImageNameIsTheLastSegmentUpToItsFirstDot) {
  EXPECT_EQ(ImageTools::ImageName("a/b/photo.large.png"), "photo");
  EXPECT_EQ(ImageTools::ImageName("photo.png"), "photo");
  // The first dot is the first character, so nothing is left in front of it; the dot in the folder
  // name doesn't count.
  EXPECT_EQ(ImageTools::ImageName("a.dir/b/.hidden"), "");
  // The last segment has no dot, and that throws instead of returning the whole segment.
  EXPECT_THROW(ImageTools::ImageName("a.dir/photo"), CommonLang::ArgumentOutOfRangeException);
}

TEST_F(ImageToolsTest, LittleEndianReadsStayInsideTheBytes) {
  const std::vector<uint8_t> b = {0x01, 0x02, 0x03, 0x84, 0xFF};
  // The top byte 0x84 sets the sign bit, so four bytes can give a negative number, while the
  // two-byte read below stays positive at 65412.
  EXPECT_EQ(ImageTools::_4ByteToInt(b, 0), static_cast<int32_t>(0x84030201u));
  EXPECT_EQ(ImageTools::_2ByteToInt(b, 3), 0xFF84);
  // Four bytes from index 2 would need index 5, one past the end of the five bytes; the two-byte
  // read from index 4 fails on the same index.
  EXPECT_THROW(ImageTools::_4ByteToInt(b, 2), CommonLang::ArgumentOutOfRangeException);
  EXPECT_THROW(ImageTools::_2ByteToInt(b, 4), CommonLang::ArgumentOutOfRangeException);
}

// Adds nothing of its own; routines need a behaviour to run on.
class Host : public Platform::Engine::Behaviour {};

// An engine with one behaviour that runs the helpers' routines.
class RoutineImageTest : public ImageToolsTest {
 protected:
  void SetUp() override {
    ImageToolsTest::SetUp();
    // The type has to be registered before the object can be given a component of it.
    engine.Registry().Register<Host, Platform::Engine::Behaviour>("Host", "Tests.Im.ImageHost");
    object = engine.CreateObject("host");
    host = object->AddComponent<Host>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(1.0f / 30);
  }
  // Declared before the handles, so it is destroyed after them.
  Platform::Engine::Runtime engine;
  Platform::Engine::Handle<Platform::Engine::SceneObject> object;
  Platform::Engine::Handle<Host> host;
  CommonLang::testing::TempDir dir;
};

// Both files hold the same bytes, so only the name decides. The mip chain and the pixel format
// tell which reader made the texture, since both succeed.
TEST_F(RoutineImageTest, OnlyALowerCaseBmpExtensionTakesTheBitmapRoad) {
  const std::vector<uint8_t> bmp = MakeBmp(3, 2, 24);
  struct Case {
    const char* file;
    bool bitmapRoad;
  };
  for (const Case c : {Case{"p.bmp", true}, Case{"p.BMP", false}}) {
    SCOPED_TRACE(c.file);
    WriteFile(dir.File(c.file), bmp);
    std::shared_ptr<Texture> got;
    // The callback writes to a local by reference, so the frames have to run before the local goes
    // out of scope.
    host->StartRoutine(ImageTools::LoadImageFunc(dir.File(c.file), [&got](std::shared_ptr<Texture> t) { got = t; }));
    Frames(2);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->Width(), 3u);
    EXPECT_EQ(got->MipChain(), c.bitmapRoad);
    EXPECT_EQ(got->Format(), c.bitmapRoad ? TextureFormat::RGBA32 : TextureFormat::RGB24);
  }
  // Neither a JPEG nor a bitmap: logged, no callback.
  WriteFile(dir.File("p.png"), {1, 2, 3});
  bool called = false;
  const Platform::Engine::LogCapture log;
  host->StartRoutine(ImageTools::LoadImageFunc(dir.File("p.png"), [&called](std::shared_ptr<Texture>) { called = true; }));
  Frames(2);
  EXPECT_FALSE(called);
  EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(RoutineImageTest, ShrinkingReadsBackTheMeanOfEachBlock) {
  // The picture has 8 pixels and the box 2 x 2 has room for 4, so it shrinks. The width goes from
  // 4 to 2 and the height follows from 2 to 1, which makes each result pixel stand for a 2 x 2
  // block.
  auto source = std::make_shared<Texture>("src", 4, 2);
  // Left 2x2 block black and white in turn, right block all 0.5 red.
  source->SetPixels({{0, 0, 0, 1}, {1, 1, 1, 1}, {0.5f, 0, 0, 1}, {0.5f, 0, 0, 1},
                     {1, 1, 1, 1}, {0, 0, 0, 1}, {0.5f, 0, 0, 1}, {0.5f, 0, 0, 1}});
  std::shared_ptr<Texture> got;
  host->StartRoutine(ImageTools::compressImageFunc(source, 2, 2, [&got](std::shared_ptr<Texture> t) { got = t; }));
  EXPECT_EQ(got, nullptr);  // handed over a frame later
  Frames(1);
  ASSERT_NE(got, nullptr);
  ASSERT_EQ(got->Width(), 2u);
  ASSERT_EQ(got->Height(), 1u);
  // The left block holds 0, 1, 1 and 0, with a mean of 0.5. Picking a single source pixel would
  // give 0 or 1.
  EXPECT_NEAR(got->GetPixel(0, 0).r, 0.5f, 0.01f);
  EXPECT_NEAR(got->GetPixel(0, 0).g, 0.5f, 0.01f);
  EXPECT_NEAR(got->GetPixel(1, 0).r, 0.5f, 0.01f);
  EXPECT_NEAR(got->GetPixel(1, 0).g, 0.0f, 0.01f);

  // A source that fits is handed back itself, at once.
  std::shared_ptr<Texture> same;
  host->StartRoutine(ImageTools::compressImageFunc(source, 4, 2, [&same](std::shared_ptr<Texture> t) { same = t; }));
  // The pointers are compared, so a copy with equal pixels would fail, and no frame is run before
  // the check.
  EXPECT_EQ(same, source);
}

// A 600 x 400 picture: orange on the left half, blue on the right.
std::shared_ptr<Texture> TwoColourPicture() {
  auto t = std::make_shared<Texture>("pic", 600, 400);
  // Row by row, with pixel (x, y) at y * 600 + x.
  std::vector<Color> pixels(600 * 400);
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 600; ++x) pixels[y * 600 + x] = x < 300 ? Color{1, 0.5f, 0, 1} : Color{0, 0, 1, 1};
  t->SetPixels(pixels);
  return t;
}

TEST_F(RoutineImageTest, ALargePictureGetsAJpegThumbnailThatDecodesAtItsSize) {
  const std::string source = dir.File("holiday.big.jpg");
  WriteFile(source, ImageTools::EncodeToJPG(*TwoColourPicture()));
  // The folder is given with its closing slash, which the expected path below contains.
  ImageTools::SetThumFolder(dir.File("thumbs") + "/");
  ImageTools::SetRoutineHost(host);
  std::vector<std::string> paths;
  ImageTools::createThumImage(source, [&paths](std::string p) { paths.push_back(p); });
  Frames(4);
  // The name is cut at its first dot, so "holiday.big.jpg" becomes "holiday.jpg" in the thumbnail
  // folder.
  ASSERT_EQ(paths, (std::vector<std::string>{dir.File("thumbs") + "/holiday.jpg"}));
  const auto thumb = ImageTools::ReadJpg(ReadFile(paths[0]), "thumb");
  ASSERT_NE(thumb, nullptr);
  // The longer side goes from 600 to 300 and the height is halved with it, from 400 to 200.
  EXPECT_EQ(thumb->Width(), 300u);
  EXPECT_EQ(thumb->Height(), 200u);
  // Both points lie well away from the colour edge at x = 150, where shrinking and JPEG coding mix
  // the two colours.
  const Color left = thumb->GetPixel(40, 100);
  const Color right = thumb->GetPixel(260, 100);
  // JPEG loses some accuracy, so the colours are compared with a wide tolerance.
  EXPECT_NEAR(left.r, 1.0f, 0.06f);
  EXPECT_NEAR(left.g, 0.5f, 0.06f);
  EXPECT_NEAR(right.b, 1.0f, 0.06f);
  EXPECT_NEAR(right.r, 0.0f, 0.06f);
}

TEST_F(RoutineImageTest, ASmallPictureIsItsOwnThumbnailAndWithoutAHostNothingRuns) {
  const std::string source = dir.File("small.bmp");
  WriteFile(source, MakeBmp(300, 300, 24));  // exactly the limit
  std::vector<std::string> paths;
  // No host is set yet, so the request is dropped without calling back.
  ImageTools::createThumImage(source, [&paths](std::string p) { paths.push_back(p); });
  Frames(3);
  EXPECT_TRUE(paths.empty());
  ImageTools::SetRoutineHost(host);
  ImageTools::createThumImage(source, [&paths](std::string p) { paths.push_back(p); });
  Frames(3);
  // One path, the source itself: no thumbnail file is named, and the request made before the host
  // was set has not been kept for later.
  EXPECT_EQ(paths, (std::vector<std::string>{source}));
  // A destroyed host runs nothing.
  engine.DestroyImmediate(object.Get());
  ImageTools::createThumImage(source, [&paths](std::string p) { paths.push_back(p); });
  Frames(3);
  EXPECT_EQ(paths.size(), 1u);
}

TEST_F(ImageToolsTest, JpegReaderRefusesWhatIsNotOne) {
  // Starts with the JPEG marker FF D8 but has no picture behind it, so the reader can't decide by
  // the first bytes alone.
  const std::vector<uint8_t> notJpeg = {0xFF, 0xD8, 0xFF, 0x00, 0x01};
  EXPECT_EQ(ImageTools::ReadJpg(notJpeg, "x"), nullptr);
  EXPECT_EQ(ImageTools::ReadJpg({}, "x"), nullptr);
}

}  // namespace
