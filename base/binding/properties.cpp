/*
 * Turns "key = value" text into map entries and moves entries to and from class fields by field
 * name. Text passes from ParseText through ParseLines, which joins continued lines, to ParseLine,
 * which stores the entry. Loading parses the text of a matching key with Parser and leaves fields
 * without a key untouched; saving stores the text Parser writes. The two file functions run the
 * same steps on a temporary map.
 */
#include "base/binding/properties.h"

#include <filesystem>
#include <vector>

#include "base/binding/parser.h"
#include "base/binding/text_internal.h"
#include "base/io/file_stream.h"
#include "base/io/resource.h"
#include "base/lang/utf.h"

namespace CommonLang {

Ref<Properties> Properties::LoadFromResource(const Str& path, std::string_view separator) {
  const Str text = Resource::LoadAllText(path);
  // Null is passed on as a missing resource; an empty one still gives a map without entries.
  if (text.IsNull()) return nullptr;
  auto props = New<Properties>();
  props->ParseText(text, separator);
  return props;
}

int32_t Properties::ParseText(const Str& text, std::string_view separator) {
  if (text.IsNull()) return 0;
  std::vector<Str> lines;
  for (std::string_view line : detail::SplitKeepEmpty(text.view(), '\n')) lines.emplace_back(line);
  return ParseLines(lines, separator);
}

int32_t Properties::ParseLines(std::span<const Str> lines, std::string_view separator) {
  int32_t count = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line(detail::TrimWhite(lines[i].view()));
    // Joining comes before ParseLine looks for '#', so a comment ending in '\' takes the next line
    // with it. It is a loop because the appended line may itself end in '\': "a = 1,\", "2,\" and
    // "3" become "a = 1,2,3".
    while (!line.empty() && line.back() == '\\') {
      line.pop_back();
      if (i + 1 >= lines.size()) break;  // the last line just loses its '\'
      ++i;
      line.append(detail::TrimWhite(lines[i].view()));
    }
    // Counts lines, not keys: a key given twice adds 2 while the map keeps the later value.
    if (ParseLine(line, separator)) ++count;
  }
  return count;
}

bool Properties::ParseLine(std::string_view line, std::string_view separator) {
  const std::string_view trimmed = detail::TrimWhite(line);
  if (detail::StartsWith(trimmed, "#")) return false;
  // Only the first separator splits: with "=", the line "url = a=b" gives the key "url" and the
  // value "a=b".
  const size_t at = trimmed.find(separator);
  if (at == std::string_view::npos) return false;
  Put(Str(detail::TrimWhite(trimmed.substr(0, at))),
      Str(detail::TrimWhite(trimmed.substr(at + separator.size()))));
  return true;
}

Str Properties::ToParseString(std::string_view separator) const {
  std::string out;
  for (const auto& e : *this) {
    out.append(e.Key.view()).append(separator).append(e.Value.view()).push_back('\n');
  }
  return Str(std::move(out));
}

void Properties::LoadFields(Object& cfg) {
  for (const MemberMeta* field : TypeOf(cfg).Fields()) {
    if (field->IsStatic()) continue;
    // A key with empty text is still found, so "name =" resets the field to its default, while a
    // missing key leaves it alone.
    if (const Str* text = Find(Str(field->Name())))
      field->SetValue(&cfg, Parser::StringToObject(*text, field->ValueType()));
  }
}

void Properties::SaveFields(const Object& cfg) {
  for (const MemberMeta* field : TypeOf(cfg).Fields()) {
    if (field->IsStatic()) continue;
    Put(Str(field->Name()), Parser::ObjectToString(field->GetValue(&cfg)));
  }
}

void Properties::LoadStaticFields(const TypeMeta& type) {
  for (const MemberMeta* field : type.Fields()) {
    // A constant cannot be set; skipping it lets a saved file load back.
    if (!field->IsStatic() || field->IsLiteral()) continue;
    if (const Str* text = Find(Str(field->Name())))
      field->SetValue(nullptr, Parser::StringToObject(*text, field->ValueType()));
  }
}

void Properties::SaveStaticFields(const TypeMeta& type) {
  for (const MemberMeta* field : type.Fields()) {
    if (!field->IsStatic()) continue;
    Put(Str(field->Name()), Parser::ObjectToString(field->GetValue(nullptr)));
  }
}

Ref<Properties> Properties::SubProperties(std::string_view prefix) const {
  auto sub = New<Properties>();
  for (const auto& e : *this) {
    // With the prefix "db.", the key "db.host" becomes "host"; a key equal to the prefix becomes
    // the empty key.
    if (detail::StartsWith(e.Key.view(), prefix))
      sub->Put(Str(e.Key.view().substr(prefix.size())), e.Value);
  }
  return sub;
}

void Properties::SaveStaticFieldsToFile(const std::string& file, const TypeMeta& type) {
  Properties props;
  props.SaveStaticFields(type);
  const Str text = props.ToParseString(" = ");
  // Opened only once the text is complete, so a failure while reading the fields leaves an
  // existing file as it was.
  FileStream out(file, FileMode::Create, FileAccess::Write);
  out.Write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.c_str()), text.size()));
  out.Flush();
}

void Properties::LoadStaticFieldsFromFile(const std::string& file, const TypeMeta& type) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return;
  std::string bytes;
  {
    FileStream in(file, FileMode::Open, FileAccess::Read);
    uint8_t chunk[4096];
    for (int32_t n; (n = in.Read(chunk)) > 0;)
      bytes.append(reinterpret_cast<const char*>(chunk), static_cast<size_t>(n));
  }
  std::string_view text = bytes;
  // Left in place, the mark would become part of the first key, and that field would not be found.
  if (detail::StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
  Properties props;
  props.ParseText(Str(SanitizeUtf8(text)), "=");
  props.LoadStaticFields(type);
}

}  // namespace CommonLang
