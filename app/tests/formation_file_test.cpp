#include "app/battle/formation_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/tests/support/temp_dir.h"
#include "battle_rules/scenes/halvo_unit_view.h"

namespace tolvane {
namespace {

constexpr const char* kOneUnit = R"({"Units":[{"TemplateID":1001,"Index":0,"EnterFormateIndex":0}]})";

std::string ReadError(const std::filesystem::path& file) {
  try {
    ReadFormationFile(file, nullptr);
  } catch (const FormationFileError& e) {
    return e.what();
  }
  return "accepted";
}

// Devices and pipes used to be read until they ended, which /dev/zero
// never does.
TEST(FormationFileReadTest, OnlyRegularFilesOfBoundedSizeAreRead) {
  CommonLang::testing::TempDir dir;
  std::ofstream(dir.File("one.json")) << kOneUnit;
  EXPECT_EQ(ReadFormationFile(dir.File("one.json"), nullptr)->UnitList->Count(), 1);
  std::filesystem::create_symlink(dir.File("one.json"), dir.File("link.json"));
  EXPECT_EQ(ReadFormationFile(dir.File("link.json"), nullptr)->UnitList->Count(), 1);

  {
    // Valid JSON, padded with blanks past the limit.
    std::ofstream big(dir.File("big.json"));
    big << kOneUnit << std::string(kMaxFormationFileBytes, ' ');
    // Exactly at the limit, which the chunked read must not mistake for
    // one past it.
    std::ofstream exact(dir.File("exact.json"));
    exact << kOneUnit << std::string(kMaxFormationFileBytes - std::string(kOneUnit).size(), ' ');
  }
  const struct {
    std::string file;
    std::string message;
  } cases[] = {
      {"/dev/zero", "/dev/zero: cannot be read"},
      {dir.Path().string(), dir.Path().string() + ": cannot be read"},
      {dir.File("absent.json"), dir.File("absent.json") + ": cannot be read"},
      {dir.File("big.json"), dir.File("big.json") + ": larger than 1048576 bytes"},
      {dir.File("exact.json"), "accepted"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadError(c.file), c.message);
}

// Views used to be added one by one, a scan of the list each; the file's
// views are now sorted at once, into the same order.
TEST(FormationFileReadTest, ViewsStandByIndexWithTiesInFileOrder) {
  const int32_t indexes[] = {3, 1, 3, 0, 1, 2, 0};
  std::string text = R"({"Units":[)";
  HalvoCommon::Formation expected;
  for (int32_t i = 0; i < 7; ++i) {
    text += (i > 0 ? "," : "") + std::string(R"({"TemplateID":)") + std::to_string(100 + i) +
            R"(,"Index":)" + std::to_string(indexes[i]) + R"(,"EnterFormateIndex":0})";
    auto view = CommonLang::New<HalvoCommon::HalvoUnitView>();
    view->TemplateID = 100 + i;
    view->Index = indexes[i];
    expected.addUnit(view);
  }
  text += "]}";
  const auto formation = ParseFormation(text, "f.json", nullptr);
  std::vector<int32_t> got, want;
  for (const auto& view : *formation->UnitList) got.push_back(view->TemplateID);
  for (const auto& view : *expected.UnitList) want.push_back(view->TemplateID);
  EXPECT_EQ(got, want);
  EXPECT_EQ(got, (std::vector<int32_t>{103, 106, 101, 104, 105, 100, 102}));
}

}  // namespace
}  // namespace tolvane
