/*
 * Runs the xml command on the bundled demo folder and on a temporary folder of bad files, and
 * reads the result back from the JSON form of CommandOutput. The files name their types as text,
 * so the suite registers the types once, before its first test. A fixture is made for each test,
 * so no test sees the files of another.
 */
#include "app/cli/xml_command.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/cli/data_folder.h"
#include "app/demo/demo_records.h"
#include "base/binding/type_registry.h"
#include "base/tests/support/temp_dir.h"

namespace tolvane {
namespace {

class XmlCommandTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CommonLang::RegisterCommonLangTypes(CommonLang::TypeRegistry::Global());
    demo::RegisterDemoTypes(CommonLang::TypeRegistry::Global());
  }
  // The temporary stream is destroyed at the end of the statement, which closes the file before
  // the command opens it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(mDir.File(name)) << text; }

  CommonLang::testing::TempDir mDir;
};

TEST_F(XmlCommandTest, ReportsTheDemoUnitAndItsBinaryForm) {
  CommandOutput out(true);
  RunXmlCommand(DefaultDataFolder(), "knight.xml", out);
  EXPECT_EQ(out.Json()["type"], "Tolvane.Demo.DemoUnit");
  EXPECT_EQ(out.Json()["records"], 3);
  EXPECT_EQ(out.Json()["fields"]["Name"], "Knight");
  EXPECT_GT(out.Json()["binary_bytes"].get<int>(), 0);
  EXPECT_EQ(out.Json()["md5"].get<std::string>().size(), 32u);
}

TEST_F(XmlCommandTest, BadInputIsAnErrorMessage) {
  Write("broken.xml", "<DemoUnit type=");
  Write("unknown.xml", "<X type=\"No.Such.Type\"><ID>1</ID></X>");
  Write("fault.xml", "<DemoUnit type=\"Tolvane.Demo.DemoUnit\"><ID>abc</ID></DemoUnit>");
  // Only the first two names were written above; missing.xml does not exist, and the last two
  // point outside the data folder.
  for (const char* file : {"broken.xml", "unknown.xml", "missing.xml", "/etc/passwd", "../x.xml"}) {
    CommandOutput out(false);
    EXPECT_THROW(RunXmlCommand(mDir.Path(), file, out), std::exception) << file;
  }
  CommandOutput out(true);
  RunXmlCommand(mDir.Path(), "fault.xml", out);  // loads, with one warning
  EXPECT_EQ(out.Json()["warnings"].size(), 1u);
}

}  // namespace
}  // namespace tolvane
