// The bundle file stream: the XOR pattern at its boundaries, read and
// written, checked against the golden cases of testdata/gen/res_bundles.py;
// and the generated scrambled bundles read through it into the engine's
// bundle loader.

#include "resources/ab_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/tests/support/golden_bytes.h"
#include "base/tests/support/temp_dir.h"
#include "platform/assets/asset.h"
#include "platform/assets/asset_bundle.h"
#include "platform/engine/scene_description.h"

namespace {

using CommonLang::FileAccess;
using CommonLang::FileMode;
using Platform::Assets::AssetBundle;
using Platform::Assets::AssetKind;

// One line of the golden file, used for reading and writing alike: scrambling is an XOR, so the
// same pattern turns `file` into the bytes found at `offset` in `expected` whichever way the data
// moves. `array` needs room for `offset` plus the size of `file`.
struct ABStreamXorCase {
  std::string name;
  int32_t offset = 0;
  std::vector<uint8_t> array;  // before the call
  std::vector<uint8_t> file;
  std::vector<uint8_t> expected;  // the array after reading the file
};

// Takes hex digits in pairs, so "0aff" gives 0x0A and 0xFF. A "-" stands for no bytes, because an
// empty field would vanish when the line is split at blanks and shift the later fields. An odd
// last digit is dropped, and std::stoi throws on text that is not hex.
std::vector<uint8_t> ABStreamCaseBytes(const std::string& hex) {
  std::vector<uint8_t> bytes;
  if (hex == "-") return bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

std::vector<ABStreamXorCase> ABStreamXorCases() {
  std::ifstream in(CommonLang::testing::TestDataPath("res/xor_cases.txt"));
  std::vector<ABStreamXorCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    ABStreamXorCase c;
    std::string array, file, expected;
    fields >> c.name >> c.offset >> array >> file >> expected;
    c.array = ABStreamCaseBytes(array);
    c.file = ABStreamCaseBytes(file);
    c.expected = ABStreamCaseBytes(expected);
    // An array given as "-" becomes zeros, as many as the file has bytes. That fits an offset of
    // 0; a larger one would need the array written out in the case.
    if (c.array.empty()) c.array.assign(c.file.size(), 0);
    cases.push_back(std::move(c));
  }
  return cases;
}

// The temporary stream is destroyed at the end of the statement, so the bytes are flushed and the
// file closed before a test opens it again. Binary mode keeps a 0x0A byte from being translated on
// platforms that do so.
void ABStreamWriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ABStreamReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ABStreamTest, ReadsUnscrambleEachGoldenCase) {
  const auto cases = ABStreamXorCases();
  // A golden file that cannot be opened gives an empty list, and the loop below would then pass
  // without checking anything.
  ASSERT_GE(cases.size(), 10u);
  CommonLang::testing::TempDir dir;
  for (const ABStreamXorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = dir.Path() / c.name;
    ABStreamWriteFile(path, c.file);
    // Read changes the array in place, so it works on a copy. The comparison covers the whole
    // array, so bytes outside the window that starts at `offset` must keep their old values.
    std::vector<uint8_t> array = c.array;
    ABStream stream(path.string(), FileMode::Open);
    EXPECT_EQ(stream.Read(array, c.offset, static_cast<int32_t>(c.file.size())), static_cast<int32_t>(c.file.size()));
    EXPECT_EQ(array, c.expected) << CommonLang::testing::Hex(array);
  }
}

TEST(ABStreamTest, WritesScrambleWithThePatternAndLeaveTheCallersBytesScrambled) {
  CommonLang::testing::TempDir dir;
  for (const ABStreamXorCase& c : ABStreamXorCases()) {
    SCOPED_TRACE(c.name);
    const auto path = dir.Path() / c.name;
    std::vector<uint8_t> array = c.array;
    // Puts the plain bytes where Write will take them from; the rest of the array stays as the
    // case gives it.
    std::copy(c.file.begin(), c.file.end(), array.begin() + c.offset);
    {
      // The inner scope ends the stream before the file is read back below.
      ABStream stream(path.string(), FileMode::Create);
      stream.Write(array, c.offset, static_cast<int32_t>(c.file.size()));
    }
    EXPECT_EQ(array, c.expected);
    // Just the window that was written: with offset 2 and a 3-byte file these are bytes 2, 3 and 4
    // of the expected array.
    const std::vector<uint8_t> scrambled(c.expected.begin() + c.offset,
                                         c.expected.begin() + c.offset + static_cast<std::ptrdiff_t>(c.file.size()));
    EXPECT_EQ(ABStreamReadFile(path), scrambled);

    const auto copyPath = dir.Path() / (c.name + ".copy");
    {
      ABStream stream(copyPath.string(), FileMode::Create);
      // A span of const bytes cannot be scrambled in place, so this form has to leave the case's
      // data alone and still put the same bytes in the file as the first one.
      stream.Write(std::span<const uint8_t>(c.file));
    }
    EXPECT_EQ(ABStreamReadFile(copyPath), scrambled);
  }
}

TEST(ABStreamTest, RangesPastTheArrayAreRefused) {
  CommonLang::testing::TempDir dir;
  ABStreamWriteFile(dir.Path() / "f", std::vector<uint8_t>(20, 1));
  ABStream stream((dir.Path() / "f").string(), FileMode::Open);
  std::vector<uint8_t> array(10);
  EXPECT_THROW(stream.Read(array, -1, 2), CommonLang::ArgumentOutOfRangeException);
  EXPECT_THROW(stream.Read(array, 0, -2), CommonLang::ArgumentOutOfRangeException);
  // 4 + 7 = 11 runs past the 10-byte array, while the file has 20 bytes, so it is the array's
  // length that refuses the call. Negative arguments get the other exception type.
  EXPECT_THROW(stream.Read(array, 4, 7), CommonLang::ArgumentException);
  EXPECT_THROW(ABStream((dir.Path() / "missing").string(), FileMode::Open), CommonLang::IOException);
}

// A read of a few megabytes goes to the file in parts; the pattern must
// still run from the call's first byte, whatever the array offset and
// however the length falls against the parts.
TEST(ABStreamTest, LongReadsUnscrambleAsOnePass) {
  CommonLang::testing::TempDir dir;
  // 3,145,805 and 1,048,571 bytes: one a little over three mebibytes, the other just short of one.
  for (const size_t size : {size_t{(3u << 20) + 77}, size_t{(1u << 20) - 5}}) {
    std::vector<uint8_t> plain(size);
    // The product alone repeats every 256 bytes. The shifted term adds 1 for each 512 bytes, so
    // byte 0 is 0 and byte 512 is 1, and a neighbouring block read in the wrong place shows up.
    for (size_t i = 0; i < size; ++i) plain[i] = static_cast<uint8_t>(i * 131 + (i >> 9));
    std::vector<uint8_t> scrambled = plain;
    ABStream::Scramble(scrambled);
    ABStreamWriteFile(dir.Path() / "long", scrambled);
    constexpr int32_t kOffset = 3;
    // The 0xEE filler reveals a write in front of the offset.
    std::vector<uint8_t> array(size + kOffset, 0xEE);
    ABStream stream((dir.Path() / "long").string(), FileMode::Open);
    ASSERT_EQ(stream.Read(array, kOffset, static_cast<int32_t>(size)), static_cast<int32_t>(size));
    EXPECT_EQ(array[0], 0xEE);
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), array.begin() + kOffset)) << size;
  }
}

// Reads a bundle file as the bundle layer does: whole, in one call.
std::shared_ptr<AssetBundle> ABStreamReadBundle(const std::string& name) {
  ABStream stream(CommonLang::testing::TestDataPath("res/bundles/" + name), FileMode::Open, FileAccess::Read);
  std::vector<uint8_t> buffer(static_cast<size_t>(stream.Length()));
  // One call matters: the pattern runs from the call's first byte, so a second call would start it
  // again. The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that
  // returns a value.
  EXPECT_EQ(stream.Read(buffer, 0, static_cast<int32_t>(buffer.size())), static_cast<int32_t>(buffer.size()));
  stream.Close();
  return AssetBundle::LoadFromMemory(std::move(buffer));
}

TEST(ABStreamTest, GeneratedBundlesReadThroughTheStreamIntoTheLoader) {
  const auto atlas = ABStreamReadBundle("ui_atlas");
  ASSERT_NE(atlas, nullptr);
  std::vector<std::string> sprites;
  for (const auto& sprite : atlas->LoadAssetWithSubAssets("UIAtlas/CommonUI/CommonUI.png", AssetKind::Sprite))
    sprites.push_back(sprite->GetName());
  EXPECT_EQ(sprites, (std::vector<std::string>{"btn_ok", "btn_cancel", "frame"}));

  const auto fonts = ABStreamReadBundle("fonts");
  ASSERT_NE(fonts, nullptr);
  const auto font =
      std::dynamic_pointer_cast<Platform::Assets::SpriteFont>(fonts->LoadAsset("PicFont/Num_Mul", AssetKind::SpriteFont));
  ASSERT_NE(font, nullptr);
  std::vector<std::string> glyphs;
  for (const auto& glyph : font->GlyphSprites()) glyphs.push_back(glyph->GetName());
  EXPECT_EQ(glyphs, (std::vector<std::string>{"A_5", "A_+", "A_-"}));
  EXPECT_EQ(font->GlyphSprites()[0]->GetTexture()->Width(), 128u);

  const auto config = ABStreamReadBundle("config_text");
  ASSERT_NE(config, nullptr);
  const auto text =
      std::dynamic_pointer_cast<Platform::Assets::TextAsset>(config->LoadAsset("Config/Json/Constant", AssetKind::Text));
  ASSERT_NE(text, nullptr);
  // The hex escapes are two three-byte UTF-8 characters, which have to come through byte for byte.
  EXPECT_EQ(text->Text(), "[{\"ID\":1,\"Value\":\"\xE5\xBC\x80\xE5\xA7\x8B\"}]");

  const auto prefabs = ABStreamReadBundle("prefabs");
  ASSERT_NE(prefabs, nullptr);
  const auto box =
      std::dynamic_pointer_cast<Platform::Assets::ObjectTemplate>(prefabs->LoadAsset("Prefabs/Demo/Box"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Description().children.at(0).name, "Lid");

  const auto sprites2 = ABStreamReadBundle("ui_sprites");
  ASSERT_NE(sprites2, nullptr);
  const auto star = std::dynamic_pointer_cast<Platform::Assets::Sprite>(sprites2->LoadAsset("UI/Icons/Star"));
  // Compares pointers: the sprite's texture and the sheet loaded by its own name have to be one
  // object.
  EXPECT_EQ(star->GetTexture(), sprites2->LoadAsset("UI/Icons/Sheet"));

  const auto effects = ABStreamReadBundle("effects");
  ASSERT_NE(effects, nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<Platform::Assets::Timeline>(effects->LoadAsset("Timelines/Intro"))->DurationMs(),
            1500u);
  EXPECT_NE(effects->LoadAsset("Materials/ColorGray", AssetKind::Material), nullptr);
}

TEST(ABStreamTest, AScrambledBundleReadPlainIsNoBundle) {
  // The counterpart to the test above: without the stream the loader does not recognise the same
  // file, so it is the stream that makes it readable.
  EXPECT_EQ(AssetBundle::LoadFromFile(CommonLang::testing::TestDataPath("res/bundles/ui_atlas")), nullptr);
}

}  // namespace
