/*
 * Loads the templates under one data root and lists the catalogue as JSON and text, along with the
 * files that failed. The form to read is a process-wide flag, so FormScope sets it before a loader
 * is made and puts it back on leaving. Failures in the summary do not stop the report: what was
 * read is still listed. After a failed binary load, a trial XML load decides whether to suggest
 * --xml.
 */
#include "app/cli/zone_command.h"

#include <fmt/format.h>

#include "app/cli/data_folder.h"
#include "zone/data/config.h"
#include "zone/data/template_manager.h"
#include "zone/data/terrain_definition_map.h"
#include "zone/editor/editor_templates.h"

namespace tolvane {
namespace {

using namespace CommonAI::Zone;
using CommonAI::Zone::ZoneEditor::EditorTemplates;

// Switches the loader's process-wide form for one load.
class FormScope {
 public:
  // Scopes nest: during the trial load the inner one saves true, sets false and puts true back,
  // and the outer one still restores the value it saved first. Copying is deleted because a copy
  // would restore the flag a second time.
  explicit FormScope(bool binary) : mSaved(EditorTemplates::DEFAULT_LOAD_FROM_BIN) {
    EditorTemplates::DEFAULT_LOAD_FROM_BIN = binary;
  }
  ~FormScope() { EditorTemplates::DEFAULT_LOAD_FROM_BIN = mSaved; }
  FormScope(const FormScope&) = delete;
  FormScope& operator=(const FormScope&) = delete;

 private:
  bool mSaved;
};

template <class T>
void ReportKind(const char* kind, const CommonLang::Ref<CommonLang::List<CommonLang::Ref<T>>>& all,
                CommandOutput& out) {
  auto& list = out.Json()["templates"][kind] = nlohmann::json::array();
  out.Line(fmt::format("  {}: {}", kind, all->Count()));
  for (int32_t i = 0; i < all->Count(); i++) {
    const auto& t = (*all)[i];
    // A null name is printed as a marker, which keeps it apart from an empty name.
    const std::string name = t->Name.IsNull() ? std::string("(null)") : t->Name.str();
    list.push_back({{"id", t->ID}, {"name", name}});
    out.Line(fmt::format("    {} {}", t->ID, name));
  }
}

// Whether every file of `root` loads in the XML form.
bool ReadsInXmlForm(const std::filesystem::path& root) {
  // Declared before the loader, so the flag is already false when the loader is built and is
  // restored after it is gone.
  FormScope form(false);
  EditorTemplates loader(Str(root.string()), &TemplateManager::MessageCodec());
  return loader.LoadAllTemplates().Ok();
}

}  // namespace

int RunZoneCommand(const std::filesystem::path& dataFolder, const ZoneCommandOptions& options, CommandOutput& out) {
  // An explicit root is taken whatever the form; the form picks the directory when none is given.
  const std::string rootName = !options.root.empty() ? options.root : (options.xml ? "editor_min" : "editor_min_bin");
  const auto root = ResolveDataDir(dataFolder, rootName);
  FormScope form(!options.xml);
  EditorTemplates loader(Str(root.string()), &TemplateManager::MessageCodec());
  const auto& summary = loader.LoadAllTemplates();
  TemplateManager& templates = loader.Templates();

  auto& json = out.Json();
  json["root"] = rootName;
  json["form"] = options.xml ? "xml" : "binary";
  // A null version becomes an empty string in the JSON, where the text line says "none".
  json["resource_version"] = templates.ResourceVersion.IsNull() ? "" : templates.ResourceVersion.str();
  json["system_fps"] = templates.CFG()->SYSTEM_FPS;
  json["terrain_brushes"] = templates.TerrainDefinition()->Brushes->Count();
  out.Line(fmt::format("{} ({} form), resource version {}", rootName, options.xml ? "XML" : "binary",
                       templates.ResourceVersion.IsNull() ? "none" : templates.ResourceVersion.str()));
  out.Line(fmt::format("  SYSTEM_FPS {}, terrain brushes {}", templates.CFG()->SYSTEM_FPS,
                       templates.TerrainDefinition()->Brushes->Count()));
  ReportKind("units", templates.getAllUnits(), out);
  ReportKind("skills", templates.getAllSkills(), out);
  ReportKind("spells", templates.getAllSpells(), out);
  ReportKind("buffs", templates.getAllBuffs(), out);
  ReportKind("items", templates.getAllItems(), out);
  ReportKind("scenes", templates.getAllSceneDatas(), out);

  json["listed"] = summary.Listed;
  json["loaded"] = summary.Loaded;
  auto& failures = json["failures"] = nlohmann::json::array();
  out.Line(fmt::format("  listed {}, loaded {}, failed {}", summary.Listed, summary.Loaded, summary.Failures.size()));
  for (const auto& f : summary.Failures) {
    failures.push_back({{"path", f.path.str()}, {"message", f.message.str()}});
    out.Line(fmt::format("    {}: {}", ShownPath(f.path.str()), f.message.str()));
  }
  // Tried after a failed binary load alone: it costs another pass over the root, and with --xml it
  // would repeat the load that just failed.
  if (!summary.Ok() && !options.xml && ReadsInXmlForm(root)) {
    const std::string hint = "the root holds the XML forms: read it with --xml, " + ShownPath(root);
    out.Line("  " + hint);
    out.Fail(hint);
  }
  if (!summary.Ok()) out.Fail(summary.Describe());
  return static_cast<int>(summary.Failures.size());
}

}  // namespace tolvane
