// config_gen: writes the config tables' C++ types from the checked-in schema.
//
//   config_gen <schema folder> <output folder>
//
// Reads enums.json, records.json, rows.json, constant.json, registry.json,
// hooks.json and counts.json,
// checks them (see Check*), and writes into the output folder:
//   config_enums.h/.cpp    every enum, and its member table
//   config_records.h/.cpp  every value record, with Equals and GetHashCode
//   config_rows.h          every row type, one struct per table name
//   constant_config.h      the Constant table's record
//   enum_comparer.h        EnumComparer
//   config_tables.h/.cpp   the binder's field tables and the table catalogue
//                          (with config_tables_internal.h, config_rows_<n>.cpp
//                          and config_lists_<n>.cpp, which share the tables)
//   config_main_tables*    the table registry (registry_gen.h)
//   config_tools_hook_slots.h, config_tools_hook_lua_types.cpp
//                          the script-installed hooks (hooks_gen.h)
// A file is rewritten only when its text changes, so an unchanged schema
// recompiles nothing.
//
// Naming rules of the generated code (tests and later code rely on them):
// - Enums: `enum class <Name> : std::int32_t`, members as the schema names
//   them, in schema order, with their values. Global namespace. An enum
//   with "definedIn" is defined by that lower-layer header instead, which
//   the enums header includes and checks member by member.
// - Records, rows and the Constant table: plain structs in the global
//   namespace named as in the schema, fields in schema order, no base type,
//   no constructor. Field types: int std::int32_t, long std::int64_t,
//   double, bool, text CommonLang::Str (null = absent), an enum by value,
//   a record CommonLang::Ref<R> (null = absent), list<T>
//   CommonLang::Ref<CommonLang::List<T'>> (null = absent) where T' is the
//   element type above and a record element is CommonLang::Ref<R>.
//   Numbers start at 0, bools false, enums at value 0.
// - A row entry with several table names gives one identical struct per
//   name; its key field is given by ConfigRowTable's catalogue.
// - Records add `bool Equals(const R&) const` and
//   `std::int32_t GetHashCode() const`.
// - ConfigTypeOf<T>() gives a row's, record's or ConstantConfig's field
//   table; ConfigEnumOf<E>() an enum's member table.
// - EnumComparer has one Equals/GetHashCode pair per enum, in byte order of
//   the enum names, then int, then text.
// - Generated file-private names start with `kCfg`.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "hooks_gen.h"
#include "registry_gen.h"

namespace {

using nlohmann::json;

struct GenError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct GenMember {
  std::string name;
  int64_t value = 0;
};
struct GenEnum {
  std::string name;
  std::vector<GenMember> members;
  std::string definedIn;  // header of a lower layer that already defines it
};
struct GenField {
  std::string name;
  std::string type;     // as written
  bool isList = false;  // list<T>
  std::string element;  // T, or the type itself
};
struct GenType {
  std::string name;
  std::vector<GenField> fields;
};
struct GenRow {
  std::vector<std::string> tables;  // type names; the first is the entry's name
  std::string key;                  // empty: none
  std::string keyType;
  int64_t fieldCount = 0;
  GenType type;
};

struct GenSchema {
  std::vector<GenEnum> enums;
  std::vector<GenType> records;
  std::vector<GenRow> rows;
  GenType constant;
  bool enumsPlaceholder = false, rowsPlaceholder = false, constantPlaceholder = false;
  std::map<std::string, const GenEnum*> enumByName;
  std::map<std::string, const GenType*> recordByName;
};

const std::set<std::string>& CppKeywords() {
  static const std::set<std::string> k = {
      "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch",
      "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval", "constexpr",
      "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default",
      "delete", "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float",
      "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not",
      "not_eq", "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register",
      "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static", "static_assert",
      "static_cast", "struct", "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef",
      "typeid", "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while",
      "xor", "xor_eq", "std", "CommonLang", "Equals", "GetHashCode"};
  return k;
}

void CheckName(const std::string& where, const std::string& name) {
  bool ok = !name.empty() && !(name[0] >= '0' && name[0] <= '9');
  for (char c : name) ok = ok && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
  if (!ok) throw GenError(where + ": \"" + name + "\" is not a valid name");
  if (CppKeywords().count(name)) throw GenError(where + ": \"" + name + "\" is a reserved C++ name");
  if (name.find("__") != std::string::npos || (name.size() > 1 && name[0] == '_' && name[1] >= 'A' && name[1] <= 'Z'))
    throw GenError(where + ": \"" + name + "\" is a reserved C++ name");
}

json ReadJson(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw GenError(path + ": cannot read");
  try {
    return json::parse(in);
  } catch (const json::exception& e) {
    throw GenError(path + ": " + e.what());
  }
}

const json& Member(const json& object, const char* name, const std::string& where) {
  if (!object.is_object() || !object.contains(name)) throw GenError(where + ": missing \"" + name + "\"");
  return object.at(name);
}

std::string Text(const json& value, const std::string& where) {
  if (!value.is_string()) throw GenError(where + ": expected a string");
  return value.get<std::string>();
}

bool IsPlaceholder(const json& file) {
  return file.is_object() && file.contains("placeholder") && file.at("placeholder") == true;
}

GenField ReadField(const json& f, const std::string& where) {
  GenField field;
  field.name = Text(Member(f, "name", where), where);
  CheckName(where, field.name);
  field.type = Text(Member(f, "type", where + "." + field.name), where + "." + field.name);
  field.element = field.type;
  if (field.type.rfind("list<", 0) == 0 && field.type.back() == '>') {
    field.isList = true;
    field.element = field.type.substr(5, field.type.size() - 6);
  }
  return field;
}

GenType ReadType(const json& t, const std::string& where) {
  GenType type;
  type.name = Text(Member(t, "name", where), where);
  CheckName(where, type.name);
  const json& fields = Member(t, "fields", where + " " + type.name);
  if (!fields.is_array()) throw GenError(where + " " + type.name + ": \"fields\" is not an array");
  for (const json& f : fields) type.fields.push_back(ReadField(f, where + " " + type.name));
  return type;
}

GenSchema ReadSchema(const std::string& dir) {
  GenSchema s;
  const json enums = ReadJson(dir + "/enums.json");
  s.enumsPlaceholder = IsPlaceholder(enums);
  for (const json& e : Member(enums, "enums", "enums.json")) {
    GenEnum en;
    en.name = Text(Member(e, "name", "enums.json"), "enums.json");
    CheckName("enums.json", en.name);
    const std::string where = "enums.json " + en.name;
    if (const auto defined = e.find("definedIn"); defined != e.end()) {
      en.definedIn = Text(*defined, where);
      if (en.definedIn.empty() || en.definedIn.find('"') != std::string::npos ||
          en.definedIn.find("..") != std::string::npos || en.definedIn.front() == '/')
        throw GenError(where + ": \"definedIn\" is not a header path of the tree");
    }
    for (const json& m : Member(e, "members", where)) {
      GenMember member;
      member.name = Text(Member(m, "name", where), where);
      CheckName(where, member.name);
      const json& v = Member(m, "value", where + "." + member.name);
      if (!v.is_number_integer()) throw GenError(where + "." + member.name + ": the value is not an integer");
      member.value = v.get<int64_t>();
      if (member.value < INT32_MIN || member.value > INT32_MAX)
        throw GenError(where + "." + member.name + ": the value is outside 32 bits");
      en.members.push_back(member);
    }
    s.enums.push_back(std::move(en));
  }
  const json records = ReadJson(dir + "/records.json");
  for (const json& r : Member(records, "records", "records.json")) s.records.push_back(ReadType(r, "records.json"));
  const json rows = ReadJson(dir + "/rows.json");
  s.rowsPlaceholder = IsPlaceholder(rows);
  for (const json& r : Member(rows, "rows", "rows.json")) {
    GenRow row;
    row.type = ReadType(r, "rows.json");
    const std::string where = "rows.json " + row.type.name;
    const json& count = Member(r, "fieldCount", where);
    if (!count.is_number_integer()) throw GenError(where + ": \"fieldCount\" is not an integer");
    row.fieldCount = count.get<int64_t>();
    if (r.contains("key") && !r.at("key").is_null()) {
      row.key = Text(r.at("key"), where + " key");
      row.keyType = Text(Member(r, "keyType", where), where + " keyType");
    }
    if (r.contains("tables")) {
      for (const json& t : r.at("tables")) {
        row.tables.push_back(Text(t, where + " tables"));
        CheckName(where + " tables", row.tables.back());
      }
    }
    if (row.tables.empty()) row.tables.push_back(row.type.name);
    if (row.tables.front() != row.type.name) {
      // The entry's own name comes first; other names follow in listed order.
      auto it = std::find(row.tables.begin(), row.tables.end(), row.type.name);
      if (it != row.tables.end()) row.tables.erase(it);
      row.tables.insert(row.tables.begin(), row.type.name);
    }
    s.rows.push_back(std::move(row));
  }
  const json constant = ReadJson(dir + "/constant.json");
  s.constantPlaceholder = IsPlaceholder(constant);
  s.constant = ReadType(constant, "constant.json");
  return s;
}

bool IsScalar(const std::string& t) {
  return t == "int" || t == "long" || t == "double" || t == "bool" || t == "text";
}

void CheckFields(const GenSchema& s, const GenType& type, const std::string& where, bool isRecord) {
  if (type.fields.size() > 0xFFFF) throw GenError(where + " " + type.name + ": more fields than a field table holds");
  std::set<std::string> seen;
  for (const GenField& f : type.fields) {
    const std::string at = where + " " + type.name + "." + f.name;
    if (!seen.insert(f.name).second) throw GenError(at + ": the field is listed twice");
    if (f.element.rfind("list<", 0) == 0) throw GenError(at + ": lists do not nest");
    const bool known = IsScalar(f.element) || s.enumByName.count(f.element) || s.recordByName.count(f.element);
    if (!known) throw GenError(at + ": unknown type \"" + f.type + "\"");
    if (isRecord && (f.isList || s.recordByName.count(f.element)))
      throw GenError(at + ": a value record holds only numbers, bools, texts and enums");
  }
}

void ExpectCount(const json& counts, const char* name, int64_t actual, bool placeholder, std::vector<std::string>& errors) {
  if (placeholder) return;
  if (!counts.contains(name)) {
    errors.push_back(std::string("counts.json has no \"") + name + "\"");
    return;
  }
  const int64_t declared = counts.at(name).get<int64_t>();
  if (declared != actual)
    errors.push_back(std::string("\"") + name + "\": counts.json declares " + std::to_string(declared) +
                     ", the schema has " + std::to_string(actual));
}

void CheckSchema(GenSchema& s, const json& counts) {
  std::set<std::string> typeNames;
  for (const GenEnum& e : s.enums) {
    if (!typeNames.insert(e.name).second) throw GenError("enums.json: " + e.name + " is listed twice");
    std::set<std::string> members;
    for (const GenMember& m : e.members)
      if (!members.insert(m.name).second) throw GenError("enums.json " + e.name + ": " + m.name + " is listed twice");
    s.enumByName[e.name] = &e;
  }
  for (const GenType& r : s.records) {
    if (!typeNames.insert(r.name).second) throw GenError("records.json: " + r.name + " names another type too");
    s.recordByName[r.name] = &r;
  }
  for (const GenType& r : s.records) CheckFields(s, r, "records.json", true);
  for (const GenRow& row : s.rows) {
    const std::string where = "rows.json " + row.type.name;
    CheckFields(s, row.type, "rows.json", false);
    if (static_cast<int64_t>(row.type.fields.size()) != row.fieldCount)
      throw GenError(where + ": declares " + std::to_string(row.fieldCount) + " fields but lists " +
                     std::to_string(row.type.fields.size()));
    for (const std::string& t : row.tables)
      if (!typeNames.insert(t).second) throw GenError(where + ": " + t + " names another type too");
    if (!row.key.empty()) {
      auto it = std::find_if(row.type.fields.begin(), row.type.fields.end(),
                             [&](const GenField& f) { return f.name == row.key; });
      if (it == row.type.fields.end()) throw GenError(where + ": the key " + row.key + " is not a field");
      if (it->type != row.keyType)
        throw GenError(where + ": the key " + row.key + " is " + it->type + ", not " + row.keyType);
      if (it->type != "int" && it->type != "text" && !s.enumByName.count(it->type))
        throw GenError(where + ": a key is an int, a text or an enum");
    }
  }
  if (!typeNames.insert(s.constant.name).second) throw GenError("constant.json: " + s.constant.name + " names another type too");
  CheckFields(s, s.constant, "constant.json", false);

  int64_t members = 0, recordFields = 0, rowTypes = 0, rowFields = 0;
  for (const GenEnum& e : s.enums) members += static_cast<int64_t>(e.members.size());
  for (const GenType& r : s.records) recordFields += static_cast<int64_t>(r.fields.size());
  for (const GenRow& r : s.rows) {
    rowTypes += static_cast<int64_t>(r.tables.size());
    rowFields += static_cast<int64_t>(r.tables.size() * r.type.fields.size());
  }
  std::vector<std::string> errors;
  ExpectCount(counts, "enums", static_cast<int64_t>(s.enums.size()), s.enumsPlaceholder, errors);
  ExpectCount(counts, "enumMembers", members, s.enumsPlaceholder, errors);
  ExpectCount(counts, "records", static_cast<int64_t>(s.records.size()), false, errors);
  ExpectCount(counts, "recordFields", recordFields, false, errors);
  ExpectCount(counts, "rows", rowTypes, s.rowsPlaceholder, errors);
  ExpectCount(counts, "rowFields", rowFields, s.rowsPlaceholder, errors);
  ExpectCount(counts, "constantFields", static_cast<int64_t>(s.constant.fields.size()), s.constantPlaceholder, errors);
  if (!errors.empty()) {
    std::string all = "the schema does not match counts.json:";
    for (const std::string& e : errors) all += "\n  " + e;
    throw GenError(all);
  }
  const std::pair<const char*, bool> marked[] = {
      {"enums.json", s.enumsPlaceholder}, {"rows.json", s.rowsPlaceholder}, {"constant.json", s.constantPlaceholder}};
  for (const auto& [file, placeholder] : marked)
    if (placeholder) std::cerr << "config_gen: " << file << " is marked as a placeholder; its counts are not checked\n";
}

// The hook catalogue's size and its irregular delegate names, as declared.
void CheckHookCounts(const config_hooks_gen::HookSchema& hooks, const json& counts) {
  std::vector<std::string> errors;
  ExpectCount(counts, "hooks", static_cast<int64_t>(hooks.hooks.size()), false, errors);
  ExpectCount(counts, "irregularDelegates", config_hooks_gen::IrregularDelegateCount(hooks), false, errors);
  if (!errors.empty()) {
    std::string all = "hooks.json does not match counts.json:";
    for (const std::string& e : errors) all += "\n  " + e;
    throw GenError(all);
  }
}

// ---- C++ text ----

std::string ElementCpp(const GenSchema& s, const std::string& t) {
  if (t == "int") return "std::int32_t";
  if (t == "long") return "std::int64_t";
  if (t == "double") return "double";
  if (t == "bool") return "bool";
  if (t == "text") return "CommonLang::Str";
  if (s.enumByName.count(t)) return "::" + t;
  return "CommonLang::Ref<::" + t + ">";
}

std::string FieldCpp(const GenSchema& s, const GenField& f) {
  const std::string e = ElementCpp(s, f.element);
  return f.isList ? "CommonLang::Ref<CommonLang::List<" + e + ">>" : e;
}

std::string FieldInit(const GenSchema& s, const GenField& f) {
  if (f.isList) return "";
  if (f.element == "int" || f.element == "long") return " = 0";
  if (f.element == "double") return " = 0.0";
  if (f.element == "bool") return " = false";
  if (s.enumByName.count(f.element)) return "{}";
  return "";
}

std::string KindOf(const GenSchema& s, const std::string& t) {
  if (t == "int") return "Int";
  if (t == "long") return "Long";
  if (t == "double") return "Double";
  if (t == "bool") return "Bool";
  if (t == "text") return "Text";
  if (s.enumByName.count(t)) return "Enum";
  return "Record";
}

void WriteStruct(std::ostream& out, const GenSchema& s, const std::string& name, const GenType& type, bool record) {
  out << "struct " << name << " {\n";
  for (const GenField& f : type.fields) out << "  " << FieldCpp(s, f) << " " << f.name << FieldInit(s, f) << ";\n";
  if (record) {
    out << "\n  bool Equals(const " << name << "& other) const noexcept;\n";
    out << "  std::int32_t GetHashCode() const noexcept;\n";
  }
  out << "};\n";
  out << "template <>\nconst ConfigTypeInfo& ConfigTypeOf<::" << name << ">();\n\n";
}

const char* kHeaderTop = "#pragma once\n// Generated by config_gen from config/schema; do not edit.\n\n";

std::string EnumsHeader(const GenSchema& s) {
  std::ostringstream out;
  out << kHeaderTop << "#include <cstdint>\n\n#include \"config/config_type_info.h\"\n";
  std::set<std::string> lower;
  for (const GenEnum& e : s.enums)
    if (!e.definedIn.empty()) lower.insert(e.definedIn);
  for (const std::string& header : lower) out << "#include \"" << header << "\"\n";
  out << "\n";
  for (const GenEnum& e : s.enums) {
    if (!e.definedIn.empty()) {
      // Lower layers use this enum before the config tables exist; the
      // schema still decides its members, checked here one by one.
      for (const GenMember& m : e.members)
        out << "static_assert(static_cast<std::int32_t>(" << e.name << "::" << m.name << ") == " << m.value
            << ", \"" << e.definedIn << " disagrees with the schema on " << e.name << "::" << m.name << "\");\n";
    } else {
      out << "enum class " << e.name << " : std::int32_t {\n";
      for (const GenMember& m : e.members) out << "  " << m.name << " = " << m.value << ",\n";
      out << "};\n";
    }
    out << "template <>\nconst ConfigEnumInfo& ConfigEnumOf<::" << e.name << ">();\n\n";
  }
  return out.str();
}

std::string EnumsSource(const GenSchema& s) {
  std::ostringstream out;
  out << "// Generated by config_gen from config/schema; do not edit.\n#include \"config/config_enums.h\"\n\n#include <cstddef>\n\n#include \"config/config_tables.h\"\n\n";
  out << "namespace {\n";
  for (const GenEnum& e : s.enums) {
    out << "const ConfigEnumMember kCfgMembers_" << e.name << "[] = {\n";
    for (const GenMember& m : e.members) out << "    {\"" << m.name << "\", " << m.value << "},\n";
    if (e.members.empty()) out << "    {nullptr, 0},\n";
    out << "};\nconst ConfigEnumInfo kCfgEnum_" << e.name << "{\"" << e.name << "\", kCfgMembers_" << e.name << ", "
        << e.members.size() << "};\n";
  }
  out << "}  // namespace\n\n";
  for (const GenEnum& e : s.enums)
    out << "template <>\nconst ConfigEnumInfo& ConfigEnumOf<::" << e.name << ">() {\n  return kCfgEnum_" << e.name
        << ";\n}\n";
  out << "\nnamespace {\nconst ConfigEnumInfo* const kCfgEnums[] = {\n";
  for (const GenEnum& e : s.enums) out << "    &kCfgEnum_" << e.name << ",\n";
  if (s.enums.empty()) out << "    nullptr,\n";
  out << "};\nconstexpr std::size_t kCfgEnumCount = " << s.enums.size() << ";\n}  // namespace\n";
  out << R"(
std::span<const ConfigEnumInfo* const> ConfigEnums() { return {kCfgEnums, kCfgEnumCount}; }

const ConfigEnumInfo* FindConfigEnum(std::string_view name) {
  for (const ConfigEnumInfo* info : ConfigEnums())
    if (name == info->name) return info;
  return nullptr;
}
)";
  return out.str();
}

std::string RecordsHeader(const GenSchema& s) {
  std::ostringstream out;
  out << kHeaderTop << "#include <cstdint>\n\n#include \"base/lang/str.h\"\n#include \"config/config_enums.h\"\n\n";
  for (const GenType& r : s.records) WriteStruct(out, s, r.name, r, true);
  return out.str();
}

std::string RecordsSource(const GenSchema& s) {
  std::ostringstream out;
  out << "// Generated by config_gen from config/schema; do not edit.\n#include \"config/config_records.h\"\n\n"
         "#include \"config/config_value_hash.h\"\n\n";
  for (const GenType& r : s.records) {
    out << "bool " << r.name << "::Equals(const " << r.name << "& other) const noexcept {\n  return ";
    bool first = true;
    for (const GenField& f : r.fields) {
      if (!first) out << " &&\n         ";
      first = false;
      if (f.element == "double")
        out << "ConfigDoubleEquals(" << f.name << ", other." << f.name << ")";
      else
        out << f.name << " == other." << f.name;
    }
    if (first) out << "true";
    out << ";\n}\n";
    out << "std::int32_t " << r.name << "::GetHashCode() const noexcept {\n  std::uint32_t sum = 0;\n";
    for (const GenField& f : r.fields) {
      out << "  sum += static_cast<std::uint32_t>(";
      if (f.element == "int") out << f.name;
      else if (f.element == "long") out << "ConfigHashLong(" << f.name << ")";
      else if (f.element == "double") out << "ConfigHashDouble(" << f.name << ")";
      else if (f.element == "bool") out << "(" << f.name << " ? 1 : 0)";
      else if (f.element == "text") out << "ConfigHashText(" << f.name << ")";
      else out << "static_cast<std::int32_t>(" << f.name << ")";
      out << ");\n";
    }
    out << "  return static_cast<std::int32_t>(sum);\n}\n\n";
  }
  return out.str();
}

// The includes of a header of row structs.
const char* kRowHeaderTop =
    "#pragma once\n// Generated by config_gen from config/schema; do not edit.\n\n"
    "#include <cstdint>\n\n#include \"base/lang/list.h\"\n#include \"base/lang/object.h\"\n"
    "#include \"base/lang/str.h\"\n#include \"config/config_enums.h\"\n#include \"config/config_records.h\"\n\n";

std::string RowsHeader(const GenSchema& s) {
  std::ostringstream out;
  out << kRowHeaderTop;
  for (const GenRow& row : s.rows)
    for (const std::string& t : row.tables) WriteStruct(out, s, t, row.type, false);
  return out.str();
}

std::string ConstantHeader(const GenSchema& s) {
  std::ostringstream out;
  out << kRowHeaderTop;
  WriteStruct(out, s, s.constant.name, s.constant, false);
  return out.str();
}

std::string ComparerHeader(const GenSchema& s) {
  std::ostringstream out;
  out << kHeaderTop
      << "#include <cstdint>\n\n#include \"base/lang/str.h\"\n#include \"config/config_enums.h\"\n\n"
         "// Equality and hash of the keys of the config tables' maps: every config\n"
         "// enum and int by value, texts by their exact content. Stateless; one\n"
         "// instance serves every map. A key of any other type does not compile.\n"
         "class EnumComparer {\n public:\n  EnumComparer() = default;\n\n";
  std::vector<std::string> names;
  for (const GenEnum& e : s.enums) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    out << "  bool Equals(::" << n << " x, ::" << n << " y) const noexcept { return x == y; }\n";
    out << "  std::int32_t GetHashCode(::" << n << " obj) const noexcept { return static_cast<std::int32_t>(obj); }\n";
  }
  out << "  bool Equals(std::int32_t x, std::int32_t y) const noexcept { return x == y; }\n"
         "  std::int32_t GetHashCode(std::int32_t obj) const noexcept { return obj; }\n"
         "  bool Equals(const CommonLang::Str& x, const CommonLang::Str& y) const noexcept { return x == y; }\n"
         "  // REQUIRES: `obj` is present; an absent text throws ArgumentNullException.\n"
         "  std::int32_t GetHashCode(const CommonLang::Str& obj) const;\n\n"
         "  template <class T>\n  bool Equals(const T& x, const T& y) const = delete;\n"
         "  template <class T>\n  std::int32_t GetHashCode(const T& obj) const = delete;\n};\n";
  return out.str();
}

std::string TablesHeader() {
  std::ostringstream out;
  out << kHeaderTop
      << "#include <cstdint>\n#include <span>\n#include <string_view>\n\n#include \"config/config_type_info.h\"\n\n"
         "// Every row type by table name, in schema order.\n"
         "std::span<const ConfigRowTable> ConfigRowTables();\n"
         "// Returns the row type of table `table` (its row type's name), or null.\n"
         "const ConfigTypeInfo* FindConfigRowType(std::string_view table);\n"
         "// Every enum's member table, in schema order.\n"
         "std::span<const ConfigEnumInfo* const> ConfigEnums();\n"
         "// Returns the member table of enum `name`, or null.\n"
         "const ConfigEnumInfo* FindConfigEnum(std::string_view name);\n";
  return out.str();
}

// The field tables are spread over a fixed set of files so that they
// compile in parallel, and each list type is instantiated in one file only.
// config/CMakeLists.txt lists the same files.
constexpr int kGenRowShards = 4;
constexpr int kGenListShards = 4;

// Every list element type, sorted by its C++ spelling: list n is kCfgList_<n>.
std::vector<std::string> ListElements(const GenSchema& s) {
  std::set<std::string> set;
  auto collect = [&](const GenType& t) {
    for (const GenField& f : t.fields)
      if (f.isList) set.insert(ElementCpp(s, f.element));
  };
  for (const GenType& r : s.records) collect(r);
  for (const GenRow& row : s.rows) collect(row.type);
  collect(s.constant);
  return {set.begin(), set.end()};
}

std::string ListId(const std::vector<std::string>& lists, const std::string& cpp) {
  return "kCfgList_" + std::to_string(std::lower_bound(lists.begin(), lists.end(), cpp) - lists.begin());
}

// Every generated type whose field table is written, in schema order.
std::vector<std::pair<std::string, const GenType*>> AllTypes(const GenSchema& s) {
  std::vector<std::pair<std::string, const GenType*>> all;
  for (const GenType& r : s.records) all.emplace_back(r.name, &r);
  for (const GenRow& row : s.rows)
    for (const std::string& t : row.tables) all.emplace_back(t, &row.type);
  all.emplace_back(s.constant.name, &s.constant);
  return all;
}

std::string TablesInternalHeader(const GenSchema& s) {
  std::ostringstream out;
  out << kHeaderTop << "#include \"config/config_type_info.h\"\n\n";
  for (const auto& [name, type] : AllTypes(s))
    out << "extern const ConfigFieldInfo kCfgFields_" << name << "[];\nextern const ConfigTypeInfo kCfgType_" << name
        << ";\n";
  const std::vector<std::string> lists = ListElements(s);
  for (size_t i = 0; i < lists.size(); ++i) out << "extern const ConfigListOps kCfgList_" << i << ";  // " << lists[i] << "\n";
  return out.str();
}

const char* kShardTop =
    "// Generated by config_gen from config/schema; do not edit.\n"
    "#include <cstddef>\n#include <cstdint>\n\n"
    "#include \"config/config_rows.h\"\n#include \"config/config_tables_internal.h\"\n"
    "#include \"config/config_type_support.h\"\n#include \"config/constant_config.h\"\n\n"
    "// The generated types hold texts and references, so they are not\n"
    "// standard-layout; both compilers give their member offsets as usual.\n"
    "#pragma GCC diagnostic ignored \"-Winvalid-offsetof\"\n\n";

void WriteTypeTable(std::ostream& out, const GenSchema& s, const std::vector<std::string>& lists,
                    const std::string& name, const GenType& type) {
  std::vector<uint16_t> order(type.fields.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint16_t>(i);
  std::sort(order.begin(), order.end(),
            [&](uint16_t a, uint16_t b) { return type.fields[a].name < type.fields[b].name; });
  out << "namespace {\nconst std::uint16_t kCfgByName_" << name << "[] = {";
  for (size_t i = 0; i < order.size(); ++i) out << (i % 16 == 0 ? "\n    " : " ") << order[i] << ",";
  if (order.empty()) out << "0";
  out << "\n};\n}  // namespace\n";
  out << "const ConfigFieldInfo kCfgFields_" << name << "[] = {\n";
  for (const GenField& f : type.fields) {
    const std::string elemKind = KindOf(s, f.element);
    const bool isRecord = elemKind == "Record";
    out << "    {\"" << f.name << "\", offsetof(::" << name << ", " << f.name << "), ConfigFieldKind::"
        << (f.isList ? "List" : elemKind) << ", ConfigFieldKind::" << elemKind << ", "
        << (isRecord ? "&kCfgType_" + f.element : "nullptr") << ", "
        << (f.isList ? "&" + ListId(lists, ElementCpp(s, f.element)) : "nullptr") << "},\n";
  }
  if (type.fields.empty()) out << "    {nullptr, 0, ConfigFieldKind::Int, ConfigFieldKind::Int, nullptr, nullptr},\n";
  out << "};\n";
  out << "const ConfigTypeInfo kCfgType_" << name << "{\"" << name << "\", sizeof(::" << name << "), kCfgFields_" << name
      << ", kCfgByName_" << name << ", " << type.fields.size() << ",\n    &config_detail::ConfigMakeInto<::" << name
      << ">, &config_detail::ConfigClear<::" << name << ">, &config_detail::ConfigMakeShared<::" << name << ">};\n";
  out << "template <>\nconst ConfigTypeInfo& ConfigTypeOf<::" << name << ">() {\n  return kCfgType_" << name
      << ";\n}\n\n";
}

std::string RowShardSource(const GenSchema& s, int shard) {
  std::ostringstream out;
  out << kShardTop;
  const std::vector<std::string> lists = ListElements(s);
  const size_t n = s.rows.size();
  for (size_t i = n * shard / kGenRowShards; i < n * (shard + 1) / kGenRowShards; ++i)
    for (const std::string& t : s.rows[i].tables) WriteTypeTable(out, s, lists, t, s.rows[i].type);
  return out.str();
}

std::string ListShardSource(const GenSchema& s, int shard) {
  std::ostringstream out;
  out << kShardTop;
  const std::vector<std::string> lists = ListElements(s);
  for (size_t i = 0; i < lists.size(); ++i)
    if (static_cast<int>(i % kGenListShards) == shard)
      out << "const ConfigListOps kCfgList_" << i << " = config_detail::ConfigListOpsFor<" << lists[i] << ">();\n";
  return out.str();
}

std::string TablesSource(const GenSchema& s) {
  std::ostringstream out;
  out << kShardTop << "#include <span>\n#include <string_view>\n\n#include \"config/config_tables.h\"\n\n";
  const std::vector<std::string> lists = ListElements(s);
  for (const GenType& r : s.records) WriteTypeTable(out, s, lists, r.name, r);
  WriteTypeTable(out, s, lists, s.constant.name, s.constant);
  out << "namespace {\nconst ConfigRowTable kCfgRowTables[] = {\n";
  size_t rowCount = 0;
  for (const GenRow& row : s.rows)
    for (const std::string& t : row.tables) {
      out << "    {\"" << t << "\", &kCfgType_" << t << ", ";
      if (row.key.empty()) {
        out << "nullptr";
      } else {
        size_t index = 0;
        while (row.type.fields[index].name != row.key) ++index;
        out << "&kCfgFields_" << t << "[" << index << "]";
      }
      out << "},\n";
      ++rowCount;
    }
  if (rowCount == 0) out << "    {nullptr, nullptr, nullptr},\n";
  out << "};\nconstexpr std::size_t kCfgRowTableCount = " << rowCount << ";\n}  // namespace\n";
  out << R"(
std::span<const ConfigRowTable> ConfigRowTables() { return {kCfgRowTables, kCfgRowTableCount}; }

const ConfigTypeInfo* FindConfigRowType(std::string_view table) {
  for (const ConfigRowTable& row : ConfigRowTables())
    if (table == row.table) return row.type;
  return nullptr;
}
)";
  return out.str();
}

void WriteIfChanged(const std::string& path, const std::string& text) {
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::ostringstream old;
      old << in.rdbuf();
      if (old.str() == text) return;
    }
  }
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw GenError(temp + ": cannot write");
    out << text;
    if (!out.flush()) throw GenError(temp + ": cannot write");
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) throw GenError(path + ": cannot replace");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: config_gen <schema folder> <output folder>\n";
    return 2;
  }
  const std::string schemaDir = argv[1], outDir = argv[2];
  try {
    GenSchema s = ReadSchema(schemaDir);
    CheckSchema(s, ReadJson(schemaDir + "/counts.json"));
    const auto registryFiles = config_registry_gen::RegistryFiles(schemaDir);
    const config_hooks_gen::HookSchema hooks = config_hooks_gen::ReadHooks(schemaDir);
    if (hooks.present) CheckHookCounts(hooks, ReadJson(schemaDir + "/counts.json"));
    const auto hookFiles = config_hooks_gen::HookFiles(hooks);
    WriteIfChanged(outDir + "/config_enums.h", EnumsHeader(s));
    WriteIfChanged(outDir + "/config_enums.cpp", EnumsSource(s));
    WriteIfChanged(outDir + "/config_records.h", RecordsHeader(s));
    WriteIfChanged(outDir + "/config_records.cpp", RecordsSource(s));
    WriteIfChanged(outDir + "/config_rows.h", RowsHeader(s));
    WriteIfChanged(outDir + "/constant_config.h", ConstantHeader(s));
    WriteIfChanged(outDir + "/enum_comparer.h", ComparerHeader(s));
    WriteIfChanged(outDir + "/config_tables.h", TablesHeader());
    WriteIfChanged(outDir + "/config_tables_internal.h", TablesInternalHeader(s));
    WriteIfChanged(outDir + "/config_tables.cpp", TablesSource(s));
    for (int i = 0; i < kGenRowShards; ++i)
      WriteIfChanged(outDir + "/config_rows_" + std::to_string(i) + ".cpp", RowShardSource(s, i));
    for (int i = 0; i < kGenListShards; ++i)
      WriteIfChanged(outDir + "/config_lists_" + std::to_string(i) + ".cpp", ListShardSource(s, i));
    for (const auto& [name, text] : registryFiles) WriteIfChanged(outDir + "/" + name, text);
    for (const auto& [name, text] : hookFiles) WriteIfChanged(outDir + "/" + name, text);
  } catch (const std::exception& e) {
    std::cerr << "config_gen: error: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
