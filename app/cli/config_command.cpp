/*
 * Performs a folder's first config load in one process and reports on it. It checks the options,
 * boots a Lua state on the folder's scripts, wraps the hooks those scripts install so that their
 * answers are kept, then steps an engine runtime until ConfigMain has no load task left. What the
 * wrappers gather goes into the JSON object and the readable lines of one CommandOutput. Order
 * matters: the hooks are shared by the whole process, so they must be installed before they are
 * wrapped, wrapped before the load starts, and cleared before the Lua state closes.
 */
#include "app/cli/config_command.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/cli/data_folder.h"
#include "base/lang/str.h"
#include "config/config_binder.h"
#include "config/config_lua_types.h"
#include "config/config_main.h"
#include "config/config_tables.h"
#include "config/config_tools.h"
#include "config/config_tools_hook_lua_types.h"
#include "config/constant_config.h"
#include "frame/coroutine_mgr.h"
#include "game_utils/game_utils_lua_types.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/asset_loader.h"
#include "resources/res_main.h"
#include "resources/resource_manager.h"
#include "resources/resources_components.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

namespace Engine = Platform::Engine;

constexpr float kCfgCmdFrame = 1.0f / 30;
// The cap on stepped frames: a load whose task list never empties leaves the loop and is reported
// as a failure instead of hanging.
constexpr int kCfgCmdMaxFrames = 400;  // 152 tables and a little more

// What the command installs in the process, taken away however it ends:
// the hooks may hold functions of the Lua state that goes with it.
class CfgCmdScope {
 public:
  // Remembers the resource type in force before the run, because the command switches it to Local
  // and the destructor puts it back.
  CfgCmdScope() : mType(ResourceManager::ResourceType) {}
  ~CfgCmdScope() {
    // The wrappers that RunConfigCommand lays over these hooks refer to its local lists. Left
    // installed, they would let a later config load write to vectors that no longer exist.
    ConfigMain::HasLoadedConfig = nullptr;
    ConfigMain::UseNativeConfigLoad = nullptr;
    ConfigMain::StartLoadGameConfig = nullptr;
    ConfigMain::idPartFunc = nullptr;
    Resource::ResMain::LoadConfigToLuaHandler = nullptr;
    ForgetConfigToolsScriptHooks();
    // The listener refers to a local counter, so it has to go as well. The token is still 0 when
    // the run throws before the listener is added.
    Resource::ResMain::Instance().RemoveConfigLoadSuccessListener(noticeToken);
    ResourceManager::ResourceType = mType;
  }
  CfgCmdScope(const CfgCmdScope&) = delete;
  CfgCmdScope& operator=(const CfgCmdScope&) = delete;
  int64_t noticeToken = 0;

 private:
  ::ResourceType mType;
};

// Gives the whole file as raw bytes, or an empty string when it cannot be opened. The Lua loader
// checks for a regular file first, so a missing module is told apart from an empty one there.
std::string CfgCmdReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The scalar fields of one bound row; lists and records are named only.
nlohmann::json CfgCmdRowJson(const ConfigTypeInfo& type, const void* row) {
  // Starts as an object, so a row without scalar fields prints as {} and not as null.
  nlohmann::json json = nlohmann::json::object();
  const auto* base = static_cast<const unsigned char*>(row);
  for (std::uint16_t i = 0; i < type.fieldCount; ++i) {
    const ConfigFieldInfo& f = type.fields[i];
    // Offsets count bytes from the start of the bound row, and the kind alone decides which type
    // is read there. The table description must therefore match the row's real layout.
    const void* at = base + f.offset;
    switch (f.kind) {
      case ConfigFieldKind::Int:
      case ConfigFieldKind::Enum:
        // Enums are read as 32-bit integers like Int, so the JSON shows their number and not a
        // name.
        json[f.name] = *static_cast<const std::int32_t*>(at);
        break;
      case ConfigFieldKind::Long:
        json[f.name] = *static_cast<const std::int64_t*>(at);
        break;
      case ConfigFieldKind::Double:
        json[f.name] = *static_cast<const double*>(at);
        break;
      case ConfigFieldKind::Bool:
        json[f.name] = *static_cast<const bool*>(at);
        break;
      case ConfigFieldKind::Text: {
        const auto& text = *static_cast<const CommonLang::Str*>(at);
        // A null text becomes JSON null, which keeps it distinct from an empty string.
        json[f.name] = text.IsNull() ? nlohmann::json() : nlohmann::json(text.str());
        break;
      }
      case ConfigFieldKind::Record:
      case ConfigFieldKind::List:
        break;
    }
  }
  return json;
}

// Compares a row's key with the id typed on the command line. Text keys compare as strings, Int
// and Enum keys by value, so "007" finds 7. Keys of other kinds, Long among them, never match.
bool CfgCmdKeyIs(const ConfigFieldInfo& key, const void* row, const std::string& id) {
  const void* at = static_cast<const unsigned char*>(row) + key.offset;
  if (key.kind == ConfigFieldKind::Text) return *static_cast<const CommonLang::Str*>(at) == std::string_view(id);
  if (key.kind != ConfigFieldKind::Int && key.kind != ConfigFieldKind::Enum) return false;
  try {
    std::size_t used = 0;
    // stol throws for an id without a leading number or beyond the range of long; both count as no
    // match and do not fail the command.
    const long value = std::stol(id, &used);
    // For "7x" stol uses one character of two, so the id is refused. The comparison is made in
    // long: where that has 64 bits, 4294967297 is not cut down to 1.
    return used == id.size() && value == *static_cast<const std::int32_t*>(at);
  } catch (const std::exception&) {
    return false;
  }
}

// Tries the name as given and then with "Config" added, so "Drop" and "DropConfig" both find the
// table called "DropConfig". Returns null when neither form fits.
const ConfigRowTable* CfgCmdFindTable(const std::string& name) {
  for (const ConfigRowTable& table : ConfigRowTables()) {
    if (name == table.table || name + "Config" == table.table) return &table;
  }
  return nullptr;
}

// The first or last five names, or all of them when there are fewer. Of seven names, the first end
// holds 0 to 4 and the last 2 to 6, so the two may overlap; an empty list gives an empty one.
std::vector<std::string> CfgCmdEnds(const std::vector<std::string>& all, bool first) {
  const std::size_t n = std::min<std::size_t>(5, all.size());
  return first ? std::vector<std::string>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n))
               : std::vector<std::string>(all.end() - static_cast<std::ptrdiff_t>(n), all.end());
}

std::string CfgCmdJoin(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// A UI form's row through ConfigTools, asked twice: the scripts fill a
// present row once, and are asked again for a missing one.
int CfgCmdShowUIForm(const std::string& uiName, Platform::Lua::AppLuaState& lua, CommandOutput& out) {
  const CommonLang::Str name(uiName);
  const CommonLang::Ref<UIResourceConfigParam> row = ConfigTools::GetUIResourceConfigParam(name);
  // The result is dropped: this lookup matters only for what it adds, or does not add, to the
  // scripts' own counter read next.
  ConfigTools::GetUIResourceConfigParam(name);
  // The scripts keep that count in the Lua global `lent`, read only after both lookups. std::stoi
  // below throws when its text does not begin with a number, so a folder used with --ui has to set
  // it.
  const std::string lent = lua.ToText(lua.DoString("return lent", "lent").at(0));
  // Stays JSON null when the scripts lend no row.
  nlohmann::json form;
  if (row != nullptr)
    form = {{"UIName", row->UIName.str()}, {"UIType", row->UIType}, {"UIPath", row->UIPath.str()},
            {"MaskValue", row->MaskValue}, {"AdaptScreenArea", row->AdaptScreenArea}};
  out.Json()["ui"] = {{"name", uiName}, {"row", form}, {"asked", std::stoi(lent)}};
  out.Line(row != nullptr ? fmt::format("ConfigTools UI form {}: {} (the scripts asked {} time(s) for 2 lookups)",
                                        uiName, form.dump(), lent)
                          : fmt::format("ConfigTools UI form {}: none (the scripts asked {} time(s) for 2 lookups)",
                                        uiName, lent));
  if (row != nullptr) return 0;
  out.Fail(fmt::format("the scripts lend no UI form {}", uiName));
  return 1;
}

}  // namespace

std::filesystem::path DefaultConfigFolder() {
  return std::filesystem::path(TOLVANE_TESTDATA) / "config" / "demo";
}

// A bad folder or bad options throw before any hook is touched. A missing row or UI form, a load
// that does not end and loads left unfinished are added to the return value, so the report is
// still written for them.
int RunConfigCommand(const ConfigCommandOptions& options, CommandOutput& out) {
  const std::filesystem::path folder = options.folder.empty() ? DefaultConfigFolder() : options.folder;
  const std::filesystem::path scripts = folder / "LuaScripts";
  if (!std::filesystem::is_regular_file(scripts / "Main" / "Main.lua"))
    throw std::runtime_error("no script entry LuaScripts/Main/Main.lua in the --config-data folder, " + ShownPath(folder));
  const ConfigRowTable* asked = nullptr;
  // One option without the other is refused, so from here on `asked` is non-null exactly when a
  // row was asked for.
  if (!options.table.empty() || !options.id.empty()) {
    if (options.table.empty() || options.id.empty()) throw std::runtime_error("--table and --id go together");
    asked = CfgCmdFindTable(options.table);
    if (asked == nullptr) throw std::runtime_error("no config table " + options.table);
  }

  // Capturing starts before the scripts boot, so an error logged by the script entry is counted at
  // the end too.
  Engine::LogCapture log;
  Platform::Lua::LuaTypeRegistry registry;
  RegisterGameUtilsLuaTypes(registry);
  RegisterConfigLuaTypes(registry);
  // Turns a module name into a file: 'Main/Main' becomes LuaScripts/Main/Main.lua. The empty
  // optional says that there is no such module. The folder is captured by copy, so the loader does
  // not lean on the local variable.
  Platform::Lua::AppLuaState lua([scripts](const std::string& name) -> std::optional<std::string> {
    const std::filesystem::path file = scripts / (name + ".lua");
    if (!std::filesystem::is_regular_file(file)) return std::nullopt;
    return CfgCmdReadFile(file);
  });
  registry.RegisterAll(lua.State());
  // After the state: the hooks let go of its functions before it closes.
  CfgCmdScope scope;
  // Set only after `scope` has saved the previous type, or the destructor would put Local back.
  ResourceManager::ResourceType = ::ResourceType::Local;
  ResourceManager::SetLocalFolder(folder);

  // The script entry installs the hooks, as at the first load.
  lua.DoString("require('Main/Main')", "boot");

  // Watch the hooks the script installed, keeping their answers.
  std::vector<std::string> requested;
  // `declined` keeps the names for which the native load was refused, `held` those the scripts
  // already had.
  std::vector<std::string> declined;
  std::vector<std::string> held;
  // Each hook is copied, then replaced by one that records the call and passes it on. This has to
  // follow the script entry, which would otherwise overwrite the wrappers with its own functions.
  const auto toLua = Resource::ResMain::LoadConfigToLuaHandler;
  Resource::ResMain::LoadConfigToLuaHandler = [toLua, &requested](const std::string& name,
                                                                  const CommonLang::Str& text) {
    requested.push_back(name);
    if (toLua) toLua(name, text);
  };
  const auto useNative = ConfigMain::UseNativeConfigLoad;
  ConfigMain::UseNativeConfigLoad = [useNative, &declined](const std::string& name) {
    // Without a script hook the answer is true, so nothing is listed as declined.
    const bool native = useNative ? useNative(name) : true;
    if (!native) declined.push_back(name);
    return native;
  };
  const auto hasLoaded = ConfigMain::HasLoadedConfig;
  ConfigMain::HasLoadedConfig = [hasLoaded, &held](const std::string& name) {
    const bool holds = hasLoaded ? hasLoaded(name) : false;
    // Names are added on every call, so one asked about twice counts twice.
    if (holds) held.push_back(name);
    return holds;
  };
  int notices = 0;
  scope.noticeToken = Resource::ResMain::Instance().AddConfigLoadSuccessListener([&notices] { ++notices; });

  Engine::Runtime runtime;
  // The types must be registered before the object below is given its components, ConfigMain being
  // asked for by its name.
  RegisterResourcesComponents(runtime.Registry());
  CoroutineMgr::RegisterType(runtime.Registry());
  ConfigMain::RegisterType(runtime.Registry());
  const Engine::Handle<Engine::SceneObject> object = runtime.CreateObject("Config");
  object->AddComponent<CoroutineMgr>();
  auto* main = static_cast<ConfigMain*>(object->AddComponent("ConfigMain").Get());
  if (main == nullptr) throw std::runtime_error("the engine made no ConfigMain");

  bool constantRead = false;
  main->StartGameLoading([&constantRead] { constantRead = true; });
  main->StartLoadConfig();
  // Read before the first step, so it shows the progress made by the start alone.
  const int progressAtStart = main->LoadProgress();
  int frames = 0;
  while (frames < kCfgCmdMaxFrames && !main->allLoadTask.empty()) {
    runtime.Step(kCfgCmdFrame);
    ++frames;
  }
  runtime.Step(kCfgCmdFrame);  // the routine's last pass
  ++frames;
  // Judged after the extra step, so a load that reaches the cap and finishes in that last pass
  // still counts as ended.
  const bool ended = main->allLoadTask.empty();

  nlohmann::json& json = out.Json();
  json["folder"] = folder.generic_string();
  json["registered"] = main->totalLoadCount;
  json["held"] = held.size();
  json["requested"] = requested.size();
  json["declined"] = declined;
  json["first"] = CfgCmdEnds(requested, true);
  json["last"] = CfgCmdEnds(requested, false);
  json["frames"] = frames;
  json["progress"] = {{"start", progressAtStart}, {"end", main->LoadProgress()}};
  json["load_count"] = main->loadCount;
  json["notices"] = notices;
  json["ready"] = ConfigMain::ready;
  // The callback alone is not enough here: the constant object must exist as well.
  json["constant"] = constantRead && ConfigMain::constant != nullptr;
  out.Line(fmt::format("config: {} table(s) registered, {} held by the scripts, in {}", main->totalLoadCount,
                       held.size(), ShownPath(folder)));
  out.Line(fmt::format("requested {} over {} frame(s): {} ... {}", requested.size(), frames,
                       CfgCmdJoin(CfgCmdEnds(requested, true)), CfgCmdJoin(CfgCmdEnds(requested, false))));
  out.Line(fmt::format("declined by the scripts: {}", declined.empty() ? "none" : CfgCmdJoin(declined)));
  out.Line(fmt::format("progress {} after the start, {} at the end; {} load(s) not finished; {} notice(s); "
                       "Constant {}",
                       progressAtStart, main->LoadProgress(), main->loadCount, notices,
                       constantRead ? "read" : "not read"));

  int failures = ended ? 0 : 1;
  if (asked != nullptr) {
    const std::string fileName = [asked] {
      std::string name = asked->table;
      // Removes every "Config", six characters long, from the table's name to get its file name:
      // "DropConfig" becomes "Drop".
      for (std::size_t at; (at = name.find("Config")) != std::string::npos;) name.erase(at, 6);
      return name;
    }();
    const std::string path = "Config/Json/" + fileName +
                             (fileName == "Language" ? Resource::ResMain::LanguageSuffix : std::string());
    // The text the loader holds: a cached load adds nothing new.
    std::optional<std::string> text;
    main->AssetLoader()->LoadJsonSync(path, [&text](const std::string& body) { text = body; });
    std::vector<std::shared_ptr<void>> rows;
    std::optional<nlohmann::json> found;
    // A text that never arrived, a table without a key field and a text that does not bind all
    // leave `found` empty, and so give the same "no such row" answer as an unknown id.
    if (text && asked->key != nullptr &&
        BindConfigRows(asked->table, *asked->type, *text, rows).ok) {
      for (const std::shared_ptr<void>& row : rows) {
        // Null rows are passed over, and the first row with a matching key wins.
        if (row != nullptr && CfgCmdKeyIs(*asked->key, row.get(), options.id)) {
          found = CfgCmdRowJson(*asked->type, row.get());
          break;
        }
      }
    }
    json["row"] = found ? *found : nlohmann::json();
    out.Line(found ? fmt::format("{} {}: {}", asked->table, options.id, found->dump())
                   : fmt::format("{} {}: no such row", asked->table, options.id));
    if (!found) {
      out.Fail(fmt::format("no row {} in {}", options.id, asked->table));
      ++failures;
    }
  }

  // Done before the errors are counted, so one logged during the UI lookups is included.
  if (!options.ui.empty()) failures += CfgCmdShowUIForm(options.ui, lua, out);

  int errors = 0;
  for (const Engine::LogEntry& entry : log.Entries()) {
    // Assert and warning entries are not counted.
    if (entry.type == Engine::LogType::Error || entry.type == Engine::LogType::Exception) ++errors;
  }
  json["errors"] = errors;
  out.Line(fmt::format("{} error entr{} in the engine log", errors, errors == 1 ? "y" : "ies"));
  // Fail keeps the first reason, so a missing row or UI form noted above stays the printed one.
  // This case was already counted when `failures` was set, and the next check leaves it out so
  // that it is not counted twice.
  if (!ended) out.Fail("the load did not end");
  // A table that is missing or does not read leaves its load unfinished.
  if (ended && (main->loadCount != 0 || errors != 0)) {
    out.Fail(fmt::format("{} load(s) not finished, {} error entr{}, {}", main->loadCount, errors,
                         errors == 1 ? "y" : "ies", ShownPath(folder)));
    ++failures;
  }
  // Comes last because the row lookup above still reads through this loader.
  main->ClearAssetLoader();
  return failures;
}

}  // namespace tolvane
