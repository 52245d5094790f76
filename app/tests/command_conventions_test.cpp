// What every subcommand shares: numbers read strictly, one failure line,
// picture folders, paths shown from the checkout and the engine log's
// error-level lines.
#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/cli/command_line.h"
#include "app/cli/command_output.h"
#include "app/cli/data_folder.h"
#include "app/cli/engine_log_printer.h"
#include "app/cli/number_option.h"
#include "app/cli/picture_folder.h"
#include "base/tests/support/temp_dir.h"
#include "platform/engine/engine_log.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

namespace Engine = Platform::Engine;

// Out of range is refused, never clamped or wrapped; so is anything that
// is not the whole text a number.
TEST(NumberOptionTest, ReadsWholeNumbersInTheirRangeOnly) {
  // An empty `read` means the text must be refused; otherwise it is the number expected.
  struct Case {
    const char* text;
    std::optional<int64_t> read;
  };
  // The range is 0 to 100 with both ends taken, so "100" reads and "101" does not. A leading plus
  // sign is fine, but a leading space, a trailing letter, hex and exponent forms are not, and
  // twenty digits must not wrap into the range.
  const Case cases[] = {
      {"7", 7},        {"+7", 7},     {"0", 0},         {"100", 100}, {"101", std::nullopt},
      {"-1", std::nullopt}, {"", std::nullopt}, {"7x", std::nullopt}, {" 7", std::nullopt},
      {"0x10", std::nullopt}, {"1e3", std::nullopt}, {"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadWholeNumber(c.text, 0, 100), c.read) << c.text;
  // With the widest range the type itself is the limit: the lowest int64_t reads, and one past the
  // highest is refused instead of overflowing.
  EXPECT_EQ(ReadWholeNumber("-9223372036854775808", INT64_MIN, INT64_MAX), INT64_MIN);
  EXPECT_EQ(ReadWholeNumber("9223372036854775808", INT64_MIN, INT64_MAX), std::nullopt);
  // The lower bound itself is accepted, and 1.49 just under it is not. NaN needs its own care
  // because it compares false with both bounds, and a decimal comma is no decimal point.
  EXPECT_EQ(ReadDecimalNumber("1.5", 1.5, 20), 1.5);
  for (const char* text : {"1.49", "nan", "inf", "-inf", "20.5", "", "1,5"})
    EXPECT_EQ(ReadDecimalNumber(text, 1.5, 20), std::nullopt) << text;
}

TEST(NumberOptionTest, TheParserRefusesWithTheRangeAndTheValue) {
  CLI::App app;
  int32_t frames = 300;
  int64_t seed = 1;
  AddNumberOption(app, "--frames", frames, 1, 100000, "Frames");
  AddNumberOption(app, "--seed", seed, INT64_MIN, INT64_MAX, "Seed");
  // Gives the parser's message, or an empty string when the arguments were accepted. CLI11 takes a
  // vector of arguments in reverse order, so the list is turned round to let the calls below read
  // as typed.
  const auto refusal = [&app](std::vector<std::string> args) -> std::string {
    std::reverse(args.begin(), args.end());
    try {
      app.parse(args);
    } catch (const CLI::ParseError& e) {
      return e.what();
    }
    return "";
  };
  // Two thousand million still fits an int32_t, so it is the option's range that refuses it and
  // not the type.
  EXPECT_EQ(refusal({"--frames", "2000000000"}), "--frames must be a whole number from 1 to 100000, 2000000000");
  // A value with a minus sign must reach the range check as the option's value, not be taken for
  // another option.
  EXPECT_EQ(refusal({"--frames", "-1"}), "--frames must be a whole number from 1 to 100000, -1");
  EXPECT_EQ(refusal({"--seed", "99999999999999999999"}),
            "--seed must be a whole number from -9223372036854775808 to 9223372036854775807, 99999999999999999999");
  // Both values are in range, and the negative one is accepted because the seed's range allows it.
  // The variables are read afterwards to show that the parse stored them.
  EXPECT_EQ(refusal({"--frames", "12", "--seed", "-5"}), "");
  EXPECT_EQ(frames, 12);
  EXPECT_EQ(seed, -5);
  // The range is the option's type in the help.
  EXPECT_NE(app.help().find("--frames 1..100000"), std::string::npos) << app.help();
}

// The line is "tolvane: ", the command and the reason. An empty command drops out together with
// its colon, and a reason that already starts with the command does not get it twice.
TEST(CommandLineTest, AFailureIsOneLineNamingTheCommand) {
  EXPECT_EQ(FailureLine("chat store", "no such file, a.json"), "tolvane: chat store: no such file, a.json");
  EXPECT_EQ(FailureLine("", "unexpected argument, nosuch"), "tolvane: unexpected argument, nosuch");
  EXPECT_EQ(FailureLine("home play", "home play: the chest was not pushed\n"),
            "tolvane: home play: the chest was not pushed");
  // Line ends at the end are cut and one in the middle becomes " : ". The second line keeps its
  // two spaces of indent, which is why three follow the colon.
  EXPECT_EQ(FailureLine("battle verify", "first\n  second\r\n"), "tolvane: battle verify: first :   second");
  // Two of CLI11's own messages are reworded to end in the offending value; a message of another
  // shape passes through as it is.
  EXPECT_EQ(ParseErrorReason("The following argument was not expected: nosuch"), "unexpected argument, nosuch");
  EXPECT_EQ(ParseErrorReason("Could not convert: --hex = zz"), "--hex does not read as its kind of value, zz");
  EXPECT_EQ(ParseErrorReason("--task is required"), "--task is required");
}

// The JSON's "error" is the line on standard error, word for word.
TEST(CommandLineTest, TheJsonErrorIsTheFailureLine) {
  CommandOutput out(true);
  // Set first so that the test shows the failure line replacing it when the output is written.
  out.Json()["error"] = "a member the command set";
  out.Fail("the reason");
  // The order matters: the line is built from FailReason, so Fail has to come before it.
  out.SetFailure(FailureLine("mail write", out.FailReason()));
  std::ostringstream text;
  out.Write(text);
  EXPECT_EQ(nlohmann::json::parse(text.str())["error"], "tolvane: mail write: the reason");
}

TEST(CommandLineTest, EverySubcommandsHelpListsTheGlobalOptions) {
  CLI::App app;
  bool json = false;
  app.add_flag("--json", json, "One JSON object");
  CLI::App* chat = app.add_subcommand("chat", "Chat");
  CLI::App* store = chat->add_subcommand("store", "Store");
  // Called once the flag and both subcommands exist. The loop then looks at both depths, since a
  // nested subcommand's help must show the flag and its description too.
  ListGlobalOptions(app);
  for (const CLI::App* sub : {chat, store}) {
    const std::string help = sub->help();
    EXPECT_NE(help.find("Global options"), std::string::npos) << help;
    EXPECT_NE(help.find("--json"), std::string::npos) << help;
    EXPECT_NE(help.find("One JSON object"), std::string::npos) << help;
  }
  // In reverse again, so this is "chat store" as typed; CommandPath gives the names from the
  // outermost in.
  app.parse(std::vector<std::string>{"store", "chat"});
  EXPECT_EQ(CommandPath(app), "chat store");
}

// The number is padded to two digits and grows to three at 100. Capitals inside a word,
// underscores and spaces become single dashes in lower case, and an empty title leaves the number
// with no dash after it.
TEST(PictureFolderTest, NamesPicturesByOrderAndWhatTheyShow) {
  EXPECT_EQ(PictureFileName(1, "units battle"), "01-units-battle.png");
  EXPECT_EQ(PictureFileName(7, "UI_LoginPanelNew"), "07-ui-login-panel-new.png");
  EXPECT_EQ(PictureFileName(12, "frame 0040"), "12-frame-0040.png");
  EXPECT_EQ(PictureFileName(100, "../x/"), "100-x.png");  // never a path
  EXPECT_EQ(PictureFileName(3, ""), "03.png");
}

TEST(PictureFolderTest, MakesTheFolderRefusesAFileAndKeepsTheOrder) {
  CommonLang::testing::TempDir dir;
  // Neither level exists yet, so the parent has to be made along with the folder.
  const std::filesystem::path folder = dir.Path() / "a" / "b";
  PictureFolder pictures(folder.string());
  EXPECT_TRUE(pictures.On());
  EXPECT_EQ(pictures.Next("first"), folder / "01-first.png");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(pictures.Next("not drawn"), folder / "02-not-drawn.png");
  // Drop takes back the latest name: 02 was handed out for a picture that was not drawn, so the
  // next one is 02 again and the list of written pictures has neither a gap nor a missing file.
  pictures.Drop();
  EXPECT_EQ(pictures.Next("second"), folder / "02-second.png");
  EXPECT_EQ(pictures.Written(), (std::vector<std::string>{(folder / "01-first.png").string(),
                                                          (folder / "02-second.png").string()}));
  CommandOutput out(true);
  pictures.Report(out);
  EXPECT_EQ(out.Json()["pictures"].size(), 2u);

  const std::string file = dir.File("picture.png");
  std::ofstream(file) << "x";
  try {
    // The refusal comes from the constructor, before a picture is asked for.
    PictureFolder refused(file);
    ADD_FAILURE() << "a file was taken for the folder";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()), "--png names a folder, not a file, " + file);
  }
  // An empty name means no pictures were wanted, which is not an error.
  EXPECT_FALSE(PictureFolder("").On());
}

TEST(ShownPathTest, BundledPathsShowFromTheCheckoutOthersAsGiven) {
  const std::filesystem::path testdata(TOLVANE_TESTDATA);
  EXPECT_EQ(ShownPath(testdata / "zone" / "editor_min"), "testdata/zone/editor_min");
  // The detour through ".." is resolved before the path is shortened.
  EXPECT_EQ(ShownPath(testdata / ".." / "testdata" / "demo"), "testdata/demo");
  EXPECT_EQ(ShownPath("relative/file.json"), "relative/file.json");
  EXPECT_EQ(ShownPath("/elsewhere/file.json"), "/elsewhere/file.json");
  // ShownText shortens paths inside running text, here two in one message; FailureLine does the
  // same to its reason, as the last check shows.
  EXPECT_EQ(ShownText("no terrain definition " + (testdata / "zone" / "x").string() + " nor " +
                      (testdata / "y").string()),
            "no terrain definition testdata/zone/x nor testdata/y");
  EXPECT_EQ(FailureLine("zone", "cannot read " + (testdata / "z").string()), "tolvane: zone: cannot read testdata/z");
}

// A folder named where a file goes is refused with the file's name.
TEST(ReadBoundedFileTest, AFileOptionNamesWhatIsWrongAndTheFile) {
  CommonLang::testing::TempDir dir;
  // The third argument is the noun the messages use for the file, so one reader serves several
  // options. An empty result means the read went through.
  const auto error = [](const std::string& path) -> std::string {
    try {
      ReadBoundedFile(path, 100, "--import seed");
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "";
  };
  EXPECT_EQ(error(dir.Path().string()), "the --import seed is a folder, not a file, " + dir.Path().string());
  EXPECT_EQ(error(dir.File("missing.json")), "no such --import seed, " + dir.File("missing.json"));
  // One byte over the limit of 100.
  std::ofstream(dir.File("big.json")) << std::string(101, ' ');
  EXPECT_EQ(error(dir.File("big.json")), "the --import seed is larger than 100 bytes, " + dir.File("big.json"));
}

TEST(EngineLogPrinterTest, CountsErrorLevelEntriesAndMarksThem) {
  // Made before the entries below, because it counts what is logged while it exists.
  const EngineLogPrinter printer(false);
  Engine::EngineLog::Info("a line");
  Engine::EngineLog::Warning("a warning");
  Engine::EngineLog::Error("LoadJsonAsync Error path = Config/Json/X  ");
  Engine::EngineLog::Exception("boom");
  // Logged at info level, yet its text carries the error colour and "ERR:", so it counts. With the
  // Error and the Exception entries that makes three; the warnings and the plain line add nothing.
  Engine::EngineLog::Info("<color=#FF8D8D>ERR: [ResourceManager]Failed to load(X)  </color>");
  Engine::EngineLog::Info("<color=#FFFF00>a levelled warning</color>");
  EXPECT_EQ(printer.ErrorCount(), 3);
  // Colour tags, the "ERR: " mark and trailing spaces go, and the level becomes the prefix.
  EXPECT_EQ(EngineLogLine({Engine::LogType::Log, "<color=#FF8D8D>ERR: [ResourceManager]Failed  </color>", ""}),
            "error: [ResourceManager]Failed");
  EXPECT_EQ(EngineLogLine({Engine::LogType::Error, "LoadJsonAsync Error path = X  ", ""}),
            "error: LoadJsonAsync Error path = X");
  EXPECT_EQ(EngineLogLine({Engine::LogType::Warning, "careful", ""}), "warning: careful");
  // Only the error mark is taken off: "LOG:" stays in the text after the prefix.
  EXPECT_EQ(EngineLogLine({Engine::LogType::Log, "<color=#FFFFFF>LOG: hello</color>", ""}), "log: LOG: hello");
}

}  // namespace
}  // namespace tolvane
