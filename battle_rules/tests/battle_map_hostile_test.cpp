// Hostile battle maps: lying counts, zero sizes, truncation anywhere, and
// map files that try to leave their folder. Each ends in a refusal that
// names the cause; none is read past its bytes or outside its folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/files/confined_folder.h"
#include "base/lang/routine.h"
#include "base/tests/support/temp_dir.h"
#include "battle_rules/maps/battle_map_data.h"
#include "battle_rules/maps/battle_map_files.h"
#include "battle_rules/tests/kit/battle_map_kit.h"

namespace HalvoMapBattle {
namespace {

namespace fs = std::filesystem;
using testkit::ReadMapFixture;

// Where the fields of tiny.map lie (testdata/gen/battle_map.py): the block
// starts after the 4-byte length; its three layers are 20, 21 and 19 bytes.
constexpr size_t kWidth = 8, kHeight = 12, kTiledWidth = 16, kTiledHeight = 20, kLayerCount = 25,
                 kFirstNameLength = 29, kCellCount = 89;

// Overwrites the low bytes of value in a fresh copy of tiny.map, lowest byte first, and leaves the
// file size as it was. With 4 bytes, 186 becomes BA 00 00 00 and -1 becomes FF FF FF FF; the cast
// to unsigned comes before the shift. The offset is not checked, so offset + bytes must stay
// within the 189 bytes.
std::vector<uint8_t> Patched(size_t offset, int64_t value, size_t bytes) {
  auto data = ReadMapFixture("tiny.map");
  for (size_t i = 0; i < bytes; ++i) data[offset + i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
  return data;
}

// Turns the outcome of a decode into one comparable string. Only MapDataException is caught, so a
// refusal of another type escapes and fails the test.
std::string Cause(const std::vector<uint8_t>& bytes) {
  try {
    (void)BattleMapData::Decode(bytes);
  } catch (const MapDataException& e) {
    return e.what();
  }
  return "<decoded>";
}

TEST(BattleMapHostileTest, LyingCountsAndZeroSizesAreRefusedNamingTheField) {
  struct Case {
    size_t offset;
    int64_t value;
    size_t bytes;
    const char* cause;
  };
  // The sizes in the causes follow from the 189-byte file. After the layer count at 25 to 28, 160
  // bytes are left; a layer takes at least 10, so 17 layers would need 170. After the two-byte
  // name length at 29, 158 are left. After the cell count at 89, 96 are left, just the 24 cells of
  // 4 bytes, so 25 cannot fit while 23 fits but is too few for 6 x 4.
  const Case cases[] = {
      {0, 186, 4, "block length 186 exceeds the 185 bytes that follow"},
      {0, 0, 4, "block length 0 is not positive"},
      {0, -1, 4, "block length -1 is not positive"},
      {kWidth, 0, 4, "0 x 4 cells: a map needs a column and a row"},
      {kHeight, -3, 4, "6 x -3 cells: a map needs a column and a row"},
      {kWidth, 7, 4, "7 x 4 cells but only 24 cell values"},
      {kWidth, 2147484, 4, "2147484 x 4 cells are more than the grid arithmetic holds"},
      {kWidth, 1000000, 4, "1000000 x 4 cells but only 24 cell values"},
      {kHeight, 1000000, 4, "6 x 1000000 cells but only 24 cell values"},
      {kWidth, 0x10000, 4, "65536 x 4 cells but only 24 cell values"},
      {kTiledWidth, 0, 4, "zero tile size (0 x 500)"},
      {kTiledHeight, 0, 4, "zero tile size (1000 x 0)"},
      {kLayerCount, 0x7FFFFFFF, 4, "layer count 2147483647 does not fit the 160 bytes left"},
      {kLayerCount, -1, 4, "layer count -1 does not fit the 160 bytes left"},
      {kLayerCount, 17, 4, "layer count 17 does not fit the 160 bytes left"},
      {kFirstNameLength, 0x7FFF, 2, "the block ends inside layer 0's name (32767 bytes needed, 158 left)"},
      {kFirstNameLength, -2, 2, "layer 0 has a negative name length -2"},
      {kCellCount, 25, 4, "cell count 25 does not fit the 96 bytes left"},
      {kCellCount, -1, 4, "cell count -1 does not fit the 96 bytes left"},
      {kCellCount, 23, 4, "6 x 4 cells but only 23 cell values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause);
    const auto bytes = Patched(c.offset, c.value, c.bytes);
    EXPECT_EQ(Cause(bytes), c.cause);
    EXPECT_EQ(BattleMapData::Create(bytes), nullptr);
  }
  // A huge grid over few cells: width x height overflows s32 but is caught.
  auto huge = Patched(kWidth, 0x10000, 4);
  // Copies the patched width over the height. The product is 2^32, whose low 32 bits are 0, so a
  // wrapped product would look smaller than the 24 cell values.
  for (size_t i = 0; i < 4; ++i) huge[kHeight + i] = huge[kWidth + i];
  EXPECT_EQ(Cause(huge), "65536 x 65536 cells are more than the grid arithmetic holds");
  // More cell values than the grid needs are kept, as the file gives them.
  EXPECT_EQ(Cause(Patched(kHeight, 3, 4)), "<decoded>");
  // Negative tile sizes mirror the layout but divide by nothing.
  EXPECT_EQ(Cause(Patched(kTiledWidth, -1000, 4)), "<decoded>");
}

TEST(BattleMapHostileTest, EveryCutOfTheFileOrOfItsBlockIsRefused) {
  const auto tiny = ReadMapFixture("tiny.map");
  ASSERT_EQ(tiny.size(), 189u);
  ASSERT_NE(BattleMapData::Create(tiny), nullptr);
  // The length field keeps saying 185 here, so even a cut that loses one byte leaves the block
  // short.
  for (size_t cut = 0; cut < tiny.size(); ++cut) {
    SCOPED_TRACE(cut);
    const std::vector<uint8_t> file(tiny.begin(), tiny.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_EQ(BattleMapData::Create(file), nullptr);
    EXPECT_NE(Cause(file), "<decoded>");
  }
  // The same cuts inside the block, with the length telling the truth: the
  // refusal then names the record the cut falls in.
  const size_t layers = kLayerCount - 4, cells = kCellCount - 4;  // offsets in the block
  // Gives only the start of the cause, since the rest varies with the cut. With layers = 21 and
  // cells = 85, cuts 1 to 20 end in the header, 21 to 24 in the layer count, 25 to 54 leave fewer
  // than 30 bytes for three layers, 55 to 84 end in a layer, 85 to 88 in the cell count, and 89 to
  // 184 among the cell values. The order of the tests matters, as each relies on the ones before
  // it.
  const auto expected = [&](size_t cut) -> std::string {
    if (cut == 0) return "block length 0 is not positive";
    if (cut < layers) return "the block ends inside the header";
    if (cut < layers + 4) return "the block ends inside the layer count";
    if (cut < layers + 4 + 30) return "layer count 3 does not fit the";  // three layers need 30 bytes or more
    if (cut < cells) return "the block ends inside layer ";
    if (cut < cells + 4) return "the block ends inside the cell count";
    return "cell count 24 does not fit the";
  };
  // Stops at cut 184, because 185 would be the whole block, which decodes.
  for (size_t cut = 0; cut + 4 < tiny.size(); ++cut) {
    SCOPED_TRACE(cut);
    std::vector<uint8_t> file(tiny.begin(), tiny.begin() + static_cast<std::ptrdiff_t>(cut + 4));
    for (size_t i = 0; i < 4; ++i) file[i] = static_cast<uint8_t>(cut >> (8 * i));
    EXPECT_EQ(BattleMapData::Create(file), nullptr);
    const std::string cause = Cause(file);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(cause.rfind(expected(cut), 0), 0u) << cause;
  }
}

// A map folder beside a secret, with links in every direction.
class BattleMapFolderTest : public ::testing::Test {
 protected:
  // Each file holds the same valid map, so a refusal can come only from where a name leads and not
  // from what the file contains.
  void SetUp() override {
    const auto tiny = ReadMapFixture("tiny.map");
    base = dir.Path();
    maps = base / "maps";
    fs::create_directories(maps / "arena");
    fs::create_directories(base / "outside");
    for (const fs::path& file : {maps / "tiny.map", maps / "arena" / "north.map", base / "secret.map",
                                 base / "outside" / "tiny.map"}) {
      std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(tiny.data()),
                                                  static_cast<std::streamsize>(tiny.size()));
    }
    fs::create_symlink("arena/north.map", maps / "inside.map");
    fs::create_directory_symlink("arena", maps / "alias");
    fs::create_symlink("../secret.map", maps / "out.map");
    fs::create_symlink(base / "secret.map", maps / "absolute.map");
    // Here the link out is a folder in the middle of the name: in outdir/tiny.map the last part is
    // an ordinary file.
    fs::create_directory_symlink("../outside", maps / "outdir");
    // Opening a fifo for reading normally waits for a writer, and none ever comes here, so a
    // loader that did so would hang the test.
    ASSERT_EQ(::mkfifo((maps / "fifo.map").c_str(), 0600), 0);
  }

  CommonLang::testing::TempDir dir;
  fs::path base;
  fs::path maps;
};

TEST_F(BattleMapFolderTest, HostileNamesAndLinksOutAreRefusedLinksInsideAreFollowed) {
  FolderMapFactory source(maps, nullptr);
  for (const char* name : {"tiny.map", "inside.map", "alias/north.map"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(source.LoadMapFile(name), ReadMapFixture("tiny.map"));
    ASSERT_NE(source.LoadMapData(name), nullptr);
  }
  struct Case {
    std::string name;
    const char* cause;
  };
  // The NUL case needs its length of 11 (8 + 1 + 2); cut at the NUL it would be tiny.map, which
  // exists. The link causes stop at the quote because the resolved path depends on the temporary
  // folder.
  const Case refused[] = {
      {"../secret.map", "leaves the map folder"},
      {"arena/../../secret.map", "leaves the map folder"},
      {(base / "secret.map").string(), "is absolute"},
      {"C:secret.map", "has a drive or scheme prefix"},
      {std::string("tiny.map\0.x", 11), "contains NUL"},
      {"out.map", "resolves to '"},
      {"absolute.map", "resolves to '"},
      {"outdir/tiny.map", "resolves to '"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    // Form 0 asks for the bytes, 1 for the decoded map and 2 for the stepwise load. Making and
    // running the routine both stand inside the try, so a refusal at either point counts.
    for (int form = 0; form < 3; ++form) {
      try {
        if (form == 0) (void)source.LoadMapFile(c.name);
        if (form == 1) (void)source.LoadMapData(c.name);
        if (form == 2) {
          auto routine = source.LoadMapDataAsync(c.name, [](CommonLang::Ref<BattleMapData>) { FAIL(); });
          (void)CommonLang::RunToEnd(*routine);
        }
        ADD_FAILURE() << "accepted, form " << form;
      } catch (const CommonLang::PathRefusedException& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("map file name '", 0), 0u) << message;
        EXPECT_NE(message.find(c.cause), std::string::npos) << message;
      }
    }
  }
}

// These names stay inside the folder, so the failure is the one for an unusable map,
// MapDataException, and not the refusal of a path.
TEST_F(BattleMapFolderTest, AFifoOrAFolderNamedAsAMapIsNoMapAndNothingWaits) {
  FolderMapFactory source(maps, nullptr);
  for (const char* name : {"fifo.map", "arena"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(source.LoadMapFile(name).empty());
    EXPECT_THROW((void)source.LoadMapData(name), MapDataException);
  }
}

}  // namespace
}  // namespace HalvoMapBattle
