// Every stored kind of the event-script language against the checked-in
// catalogue testdata/zone/kinds/*.tsv: one row per kind with its exact full
// name, its display text as constructed, and optionally a sample of its
// stored form. Each kind must be found by name, made by its constructor,
// show its text, and come back unchanged through the XML form; and every
// kind the registry knows must have a row.
//
// Row format (tab-separated, '#' starts a comment line):
//   full name <TAB> default display text [<TAB> sample element on one line]
// In the display text, a backslash followed by n stands for a line break.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "base/binding/message_type_attribute.h"
#include "base/binding/property_util.h"
#include "base/binding/type_registry.h"
#include "base/binding/xml_util.h"
#include "base/io/externalizable.h"
#include "zone/triggers/abstract_action.h"
#include "zone/triggers/abstract_condition.h"
#include "zone/triggers/abstract_trigger.h"
#include "zone/triggers/abstract_value.h"
#include "zone/triggers/kind_registration.h"
#include "zone/triggers/local_var.h"
#include "tolvane_paths.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {
namespace {

using CommonLang::Dyn;
using CommonLang::TypeMeta;
using CommonLang::TypeRegistry;
using CommonLang::XmlUtil;

struct KindRow {
  std::string file;
  int line = 0;
  std::string fullName;
  std::string text;
  std::string sample;
};

std::string KindsDir() {
  const char* env = std::getenv("TOLVANE_TESTDATA");
  return std::string(env != nullptr && *env != '\0' ? env : TOLVANE_TESTDATA) + "/zone/kinds";
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> cols;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    cols.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return cols;
    start = tab + 1;
  }
}

std::vector<KindRow> LoadRows() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(KindsDir()))
    if (entry.path().extension() == ".tsv") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<KindRow> rows;
  for (const auto& path : files) {
    std::ifstream in(path);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      const auto cols = SplitTabs(line);
      KindRow row{path.filename().string(), number, cols[0], cols.size() > 1 ? cols[1] : "",
                  cols.size() > 2 ? cols[2] : ""};
      for (size_t at; (at = row.text.find("\\n")) != std::string::npos;)
        row.text.replace(at, 2, "\n");
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

const std::vector<KindRow>& CatalogueRows() {
  static const std::vector<KindRow> rows = LoadRows();
  return rows;
}

std::string XmlText(const Dyn& value) {
  return XmlUtil::ToString(*XmlUtil::ObjectToXml(value, CommonLang::Str("e")));
}

bool IsKind(const TypeMeta& type) {
  return AbstractTrigger::StaticType().IsAssignableFrom(type) ||
         AbstractCondition::StaticType().IsAssignableFrom(type) ||
         AbstractAction::StaticType().IsAssignableFrom(type) ||
         LocalVar::StaticType().IsAssignableFrom(type) ||
         IEditorValue::StaticType().IsAssignableFrom(type);
}

bool InScriptNamespace(const std::string& name) {
  return name.starts_with("CommonAI.Zone.ZoneEditor.EventTrigger.") ||
         name.starts_with("CommonAI.Zone.EventTrigger.");
}

class TriggerKindCatalogue : public ::testing::TestWithParam<size_t> {};

TEST_P(TriggerKindCatalogue, MadeShownAndStoredUnchanged) {
  const KindRow& row = CatalogueRows()[GetParam()];
  SCOPED_TRACE(row.file + ":" + std::to_string(row.line) + " " + row.fullName);
  const TypeMeta* type = TypeRegistry::Global().FindType(row.fullName);
  ASSERT_NE(type, nullptr) << "no kind of that name";
  EXPECT_EQ(type->FullName(), row.fullName) << "letter case differs";
  ASSERT_FALSE(type->IsAbstract());
  ASSERT_TRUE(IsKind(*type));

  const Dyn made = type->CreateInstance();
  ASSERT_TRUE(made.IsObject());
  EXPECT_EQ(made.ObjectRef()->ToString().str(), row.text);

  // The stored form of the constructed kind reads back to the same kind.
  const std::string written = XmlText(made);
  const Dyn back = XmlUtil::XmlToObject(XmlUtil::FromString(written), nullptr);
  ASSERT_TRUE(back.IsObject());
  EXPECT_EQ(back.Type(), type);
  EXPECT_EQ(back.ObjectRef()->ToString().str(), row.text);
  EXPECT_EQ(XmlText(back), written);

  if (row.sample.empty()) return;
  int failures = 0;
  const Dyn sample = XmlUtil::XmlToObject(XmlUtil::FromString(row.sample),
                                          [&](const std::exception&) { ++failures; });
  EXPECT_EQ(failures, 0);
  ASSERT_TRUE(sample.IsObject()) << row.sample;
  EXPECT_EQ(sample.Type(), type);
  const std::string sampleWritten = XmlText(sample);
  const Dyn sampleBack = XmlUtil::XmlToObject(XmlUtil::FromString(sampleWritten), nullptr);
  ASSERT_TRUE(sampleBack.IsObject());
  EXPECT_EQ(XmlText(sampleBack), sampleWritten);
  EXPECT_EQ(sampleBack.ObjectRef()->ToString(), sample.ObjectRef()->ToString());
  EXPECT_NE(sampleWritten, written) << "the sample should set some field away from its default";
}

INSTANTIATE_TEST_SUITE_P(Kinds, TriggerKindCatalogue, ::testing::Range<size_t>(0, CatalogueRows().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           std::string name = CatalogueRows()[info.param].fullName;
                           name = name.substr(name.find_last_of('.') + 1);
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name + "_" + std::to_string(info.param);
                         });

TEST(TriggerKindCatalogueTable, ListsEveryRegisteredKindOnce) {
  std::set<std::string> listed;
  for (const KindRow& row : CatalogueRows())
    EXPECT_TRUE(listed.insert(row.fullName).second) << "listed twice: " << row.fullName;
  for (const auto* module : TypeRegistry::Global().Modules()) {
    for (const TypeMeta* type : module->Types()) {
      if (!InScriptNamespace(type->FullName()) || type->IsAbstract() || !IsKind(*type)) continue;
      EXPECT_TRUE(listed.contains(type->FullName())) << "no catalogue row: " << type->FullName();
    }
  }
}

// The kinds join the registry on first need, after the message codec has
// numbered the record classes: a kind that were one would be left out of
// the numbering, and every id after it would move.
TEST(TriggerKindCatalogueTable, NoKindIsARecordClass) {
  CommonLang::CodeModule kinds("CommonAI");
  RegisterScriptKinds(kinds);
  ASSERT_GT(kinds.Types().size(), CatalogueRows().size() / 2);
  const TypeMeta& record = CommonLang::IExternalizable::StaticType();
  for (const TypeMeta* type : kinds.Types()) {
    const bool numbered = record.IsAssignableFrom(*type) &&
                          CommonLang::PropertyUtil::GetAttribute<CommonLang::MessageTypeAttribute>(*type) != nullptr;
    EXPECT_FALSE(numbered) << type->FullName();
  }
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
