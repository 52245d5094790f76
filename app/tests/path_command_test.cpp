/*
 * Pins the text parsing behind the path command: ParseAsciiMap turns text into rows, ReadAsciiMap
 * does so from a file, and ParseCellPair splits an "X,Y" argument. Refused input surfaces as
 * std::runtime_error, and for maps the exact message is part of the contract.
 */
#include "app/cli/path_command.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/tests/support/temp_dir.h"

namespace tolvane {
namespace {

TEST(PathCommandMap, ReadsRowsWithEitherLineEnd) {
  EXPECT_EQ(ParseAsciiMap("..#\n#..\n"), (std::vector<std::string>{"..#", "#.."}));
  // A last row without a line end still counts, and a closing line end adds no empty third row.
  EXPECT_EQ(ParseAsciiMap("..#\r\n#.."), (std::vector<std::string>{"..#", "#.."}));
}

// Rows and columns in the messages count from 1.
TEST(PathCommandMap, MalformedMapsNameTheirFault) {
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {"", "map has no rows"},
      {"...\n\n...\n", "map row 2 is empty"},
      {"...\n..\n", "map row 2 has 2 cells, row 1 has 3"},
      {"..\n...\n", "map row 2 has 3 cells, row 1 has 2"},
      {"..\n.S\n", "map row 2 column 2: character 0x53 is neither '.' nor '#'"},
      {".\t.\n", "map row 1 column 2: character 0x09 is neither '.' nor '#'"},
      {std::string(".\0.", 3), "map row 1 column 2: character 0x00 is neither '.' nor '#'"},
      {std::string(4097, '.'), "map row 1 is longer than 4096 cells"},
      {"\n..\n", "map row 1 is empty"},
  };
  for (const auto& c : cases) {
    try {
      ParseAsciiMap(c.text);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  std::string tall;
  for (int i = 0; i < 4097; ++i) tall += ".#\n";
  // The inner catch checks the message and rethrows, as EXPECT_THROW sees just what leaves the
  // block. 4097 rows is one past the limit.
  EXPECT_THROW(
      {
        try {
          ParseAsciiMap(tall);
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "map has more than 4096 rows");
          throw;
        }
      },
      std::runtime_error);
}

TEST(PathCommandMap, OnlyReadableRegularFilesAreRead) {
  CommonLang::testing::TempDir dir;
  std::ofstream(dir.File("ok.map")) << "..\n..\n";
  EXPECT_EQ(ReadAsciiMap(dir.File("ok.map")).size(), 2u);
  // /dev/null opens fine but is no regular file.
  for (const std::string& bad : {dir.File("missing.map"), dir.Path().string(), std::string("/dev/null"), std::string()})
    EXPECT_THROW(ReadAsciiMap(bad), std::runtime_error) << bad;
}

TEST(PathCommandCells, ParsesTwoIntegers) {
  int32_t x = 0, y = 0;
  ParseCellPair("12,-3", x, y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, -3);
  // 99999999 fits an int32_t, so the accepted range is narrower than the type.
  for (const char* bad : {"", "1", "1,", ",2", "1;2", "1,2,3", "a,b", "1.5,2", "1, 2", "99999999,1"})
    EXPECT_THROW(ParseCellPair(bad, x, y), std::runtime_error) << bad;
}

}  // namespace
}  // namespace tolvane
