#pragma once
// The registry step of config_gen: reads registry.json (the registered tables
// in registration order) beside rows.json, checks it, and returns the texts
// of the files that give ConfigMain its tables:
//   config_main_tables.inc  the declarations of the statics and store steps,
//                           spliced into the class body by config/config_main.h
//   config_main_tables.cpp  the table of entries, for the loader
//   config_main_tables_N.cpp  the statics and store steps of every eighth
//                           table, so the chunks build side by side
//
// Naming rules (checked, not derived, so the schema reads as the code does):
// - file name: the row type's name with every "Config" removed;
// - stem: the file name with its first character lower-cased;
// - list: stem + "List"; map: stem + "Dic" for the key ID, else
//   stem + "DicBy" + the key column.
// Statics are declared table by table in registration order, map first.
// Store steps are overloads `ConfigMain::Store(ConfigTableList<Row>)`.
// Generated file-private names start with `kCfg`.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace config_registry_gen {

struct RegistryError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct RegistryEntry {
  std::int64_t position = 0;
  std::string row, file, key, keyType, map, list;
  bool languageSuffix = false;
};

inline nlohmann::json RegistryReadJson(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RegistryError(path + ": cannot read");
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw RegistryError(path + ": " + e.what());
  }
}

inline std::string RegistryText(const nlohmann::json& object, const char* name, const std::string& where) {
  if (!object.contains(name) || !object.at(name).is_string())
    throw RegistryError(where + ": \"" + name + "\" is missing or not a string");
  return object.at(name).get<std::string>();
}

inline std::string RegistryFileName(std::string row) {
  const std::string word = "Config";
  for (std::size_t at = row.find(word); at != std::string::npos; at = row.find(word, at)) row.erase(at, word.size());
  return row;
}

// The key and key type of every row type of rows.json, by table name.
inline std::map<std::string, std::pair<std::string, std::string>> RegistryRowKeys(const nlohmann::json& rows) {
  std::map<std::string, std::pair<std::string, std::string>> keys;
  for (const nlohmann::json& r : rows.at("rows")) {
    const std::string name = r.at("name").get<std::string>();
    std::pair<std::string, std::string> key;
    if (r.contains("key") && !r.at("key").is_null())
      key = {r.at("key").get<std::string>(), r.at("keyType").get<std::string>()};
    std::vector<std::string> tables{name};
    if (r.contains("tables"))
      for (const nlohmann::json& t : r.at("tables")) tables.push_back(t.get<std::string>());
    for (const std::string& t : tables) keys[t] = key;
  }
  return keys;
}

// Returns the entries in registration order, checked against rows.json.
// A schema without registry.json (a check's fixture) registers nothing.
inline std::vector<RegistryEntry> ReadRegistry(const std::string& schemaDir) {
  if (!std::ifstream(schemaDir + "/registry.json")) return {};
  const nlohmann::json file = RegistryReadJson(schemaDir + "/registry.json");
  const auto keys = RegistryRowKeys(RegistryReadJson(schemaDir + "/rows.json"));
  if (!file.is_object() || !file.contains("tables") || !file.at("tables").is_array())
    throw RegistryError("registry.json: \"tables\" is missing or not an array");
  std::vector<RegistryEntry> entries;
  std::set<std::string> seen;
  for (const nlohmann::json& t : file.at("tables")) {
    RegistryEntry e;
    const std::string at = "registry.json entry " + std::to_string(entries.size() + 1);
    if (!t.is_object() || !t.contains("position") || !t.at("position").is_number_integer())
      throw RegistryError(at + ": \"position\" is missing or not an integer");
    e.position = t.at("position").get<std::int64_t>();
    e.row = RegistryText(t, "row", at);
    const std::string where = "registry.json " + e.row;
    e.file = RegistryText(t, "file", where);
    e.key = RegistryText(t, "key", where);
    e.keyType = RegistryText(t, "keyType", where);
    e.map = RegistryText(t, "map", where);
    e.list = RegistryText(t, "list", where);
    if (t.contains("languageSuffix")) e.languageSuffix = t.at("languageSuffix").get<bool>();

    if (e.position != static_cast<std::int64_t>(entries.size()) + 1)
      throw RegistryError(where + ": position " + std::to_string(e.position) + " is out of order");
    if (!seen.insert(e.row).second) throw RegistryError(where + ": the table is registered twice");
    if (e.row.size() <= 6 || e.row.compare(e.row.size() - 6, 6, "Config") != 0)
      throw RegistryError(where + ": a registered row type's name ends in Config");
    const std::string fileName = RegistryFileName(e.row);
    std::string stem = fileName;
    if (!stem.empty() && stem[0] >= 'A' && stem[0] <= 'Z') stem[0] = static_cast<char>(stem[0] - 'A' + 'a');
    const std::string mapName = stem + (e.key == "ID" ? "Dic" : "DicBy" + e.key);
    if (e.file != fileName) throw RegistryError(where + ": the file name is " + fileName + ", not " + e.file);
    if (e.list != stem + "List") throw RegistryError(where + ": the list is " + stem + "List, not " + e.list);
    if (e.map != mapName) throw RegistryError(where + ": the map is " + mapName + ", not " + e.map);

    const auto it = keys.find(e.row);
    if (it == keys.end()) throw RegistryError(where + ": rows.json has no such row type");
    if (it->second.first != e.key || it->second.second != e.keyType)
      throw RegistryError(where + ": rows.json keys it by " +
                          (it->second.first.empty() ? std::string("nothing") : it->second.first + " " + it->second.second) +
                          ", not " + e.key + " " + e.keyType);
    entries.push_back(std::move(e));
  }
  if (!file.contains("total") || !file.at("total").is_number_integer())
    throw RegistryError("registry.json: \"total\" is missing or not an integer");
  const std::int64_t total = file.at("total").get<std::int64_t>();
  if (total != static_cast<std::int64_t>(entries.size()))
    throw RegistryError("registry.json declares " + std::to_string(total) + " tables but lists " +
                        std::to_string(entries.size()));
  return entries;
}

inline std::string RegistryKeyCpp(const std::string& keyType) {
  if (keyType == "int") return "std::int32_t";
  if (keyType == "text") return "CommonLang::Str";
  return "::" + keyType;  // a config enum; rows.json has checked it
}

inline std::string RegistryInc(const std::vector<RegistryEntry>& entries) {
  std::ostringstream out;
  out << "// Generated by config_gen from config/schema; do not edit.\n"
         "// Spliced into the body of ConfigMain (config/config_main.h).\n\n"
         " public:\n";
  for (const RegistryEntry& e : entries) {
    out << "  // " << e.position << " " << e.row << ", by " << e.key << "\n";
    out << "  static ConfigTableDic<" << RegistryKeyCpp(e.keyType) << ", ::" << e.row << "> " << e.map << ";\n";
    out << "  static ConfigTableList<::" << e.row << "> " << e.list << ";\n";
  }
  out << "\n  // The store steps: `list` replaces the table's list, then the map is\n"
         "  // built from it and replaces the map. A repeated key or a null row\n"
         "  // throws after the list is stored, so the map is left as it was.\n";
  for (const RegistryEntry& e : entries) out << "  static void Store(ConfigTableList<::" << e.row << "> list);\n";
  return out.str();
}

// The tables' code is split over this many files, so they build side by
// side: each table instantiates its own list, map and binder step.
constexpr std::size_t kRegistryChunks = 8;

// The statics, store steps and text steps of the tables of chunk `chunk`.
inline std::string RegistryChunkSource(const std::vector<RegistryEntry>& entries, std::size_t chunk) {
  std::ostringstream out;
  out << "// Generated by config_gen from config/schema; do not edit.\n"
         "#include <string_view>\n#include <utility>\n\n"
         "#include \"config/config_main.h\"\n#include \"config/config_main_internal.h\"\n";
  for (std::size_t i = chunk; i < entries.size(); i += kRegistryChunks) {
    const RegistryEntry& e = entries[i];
    out << "\nConfigTableDic<" << RegistryKeyCpp(e.keyType) << ", ::" << e.row << "> ConfigMain::" << e.map << ";\n"
        << "ConfigTableList<::" << e.row << "> ConfigMain::" << e.list << ";\n"
        << "void ConfigMain::Store(ConfigTableList<::" << e.row << "> list) {\n"
        << "  " << e.list << " = std::move(list);\n"
        << "  " << e.map << " = ConvertToDic(" << e.list << ", [](const ::" << e.row << "& row) { return row." << e.key
        << "; });\n}\n"
        << "template ConfigBindResult ConfigMain::StoreText<::" << e.row << ">(std::string_view text);\n";
  }
  return out.str();
}

// The table of entries in registration order.
inline std::string RegistrySource(const std::vector<RegistryEntry>& entries) {
  std::ostringstream out;
  out << "// Generated by config_gen from config/schema; do not edit.\n"
         "#include <cstddef>\n\n#include \"config/config_main.h\"\n\n"
         "namespace {\nconst ConfigTableEntry kCfgRegisteredTables[] = {\n";
  for (const RegistryEntry& e : entries)
    out << "    {\"" << e.row << "\", \"" << e.file << "\", " << (e.languageSuffix ? "true" : "false")
        << ", &ConfigMain::StoreText<::" << e.row << ">},\n";
  if (entries.empty()) out << "    {nullptr, nullptr, false, nullptr},\n";
  out << "};\nconstexpr std::size_t kCfgRegisteredTableCount = " << entries.size() << ";\n}  // namespace\n\n"
      << "std::span<const ConfigTableEntry> ConfigMain::RegisteredTables() {\n"
         "  return {kCfgRegisteredTables, kCfgRegisteredTableCount};\n}\n";
  return out.str();
}

// Returns the generated files (name, text), or throws RegistryError.
inline std::vector<std::pair<std::string, std::string>> RegistryFiles(const std::string& schemaDir) {
  const std::vector<RegistryEntry> entries = ReadRegistry(schemaDir);
  std::vector<std::pair<std::string, std::string>> files = {{"config_main_tables.inc", RegistryInc(entries)},
                                                              {"config_main_tables.cpp", RegistrySource(entries)}};
  for (std::size_t chunk = 0; chunk < kRegistryChunks; ++chunk)
    files.emplace_back("config_main_tables_" + std::to_string(chunk) + ".cpp", RegistryChunkSource(entries, chunk));
  return files;
}

}  // namespace config_registry_gen
