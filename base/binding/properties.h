#pragma once

// Properties: text keys to text values, read from and written to
// line-oriented "key = value" text, and copied into and out of the public
// fields of an object or the static fields of a class through the value
// parser. The HTTP client keeps request parameters and response headers in
// one; the rest serves settings files.
//
// Text form: lines cut at '\n' and trimmed; a line ending in '\' goes on
// with the next line (the '\' removed, nothing put in between); a line
// starting with "#" is a comment; the first separator splits key and
// value, both trimmed; a line without it is ignored. Writing puts
// key + separator + value + "\n" per entry, in the map's order, with no
// escaping.
//
// Not thread-safe (a HashMap); the static-field operations touch process
// state and belong to start-up.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/binding/type_meta.h"
#include "base/containers/hash_map.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonLang {

class Properties : public HashMap<Str, Str> {
 public:
  Properties() = default;

  // A new map filled from the resource's text; null when it is missing.
  static Ref<Properties> LoadFromResource(const Str& path, std::string_view separator);

  // Returns how many lines gave an entry.
  int32_t ParseText(const Str& text, std::string_view separator);
  int32_t ParseLines(std::span<const Str> lines, std::string_view separator);
  // Stores the entry the line holds; false for comments and lines without
  // the separator.
  bool ParseLine(std::string_view line, std::string_view separator);

  Str ToParseString(std::string_view separator) const;

  // Stores every entry of `config`, replacing existing keys.
  template <class Map>
  void AddAll(const Map& config) {
    for (const auto& e : config) Put(e.Key, e.Value);
  }

  // Sets each public instance field whose name is a key to the parsed
  // value (its type's default when the value parses to nothing). A parse
  // failure reaches the caller; fields set before it keep their values.
  void LoadFields(Object& cfg);
  // Stores every public instance field's text.
  void SaveFields(const Object& cfg);
  // The same over the type's static fields. Constants are saved but never
  // loaded.
  void LoadStaticFields(const TypeMeta& type);
  void SaveStaticFields(const TypeMeta& type);

  // The entries whose keys start with `prefix`, under the rest of the key.
  Ref<Properties> SubProperties(std::string_view prefix) const;

  // Writes the type's static fields with " = " as the whole file, UTF-8
  // without byte-order mark. I/O failures reach the caller.
  static void SaveStaticFieldsToFile(const std::string& file, const TypeMeta& type);
  // Reads a file written so (a leading byte-order mark is skipped), parsed
  // with "=", into the static fields; does nothing when it does not exist.
  static void LoadStaticFieldsFromFile(const std::string& file, const TypeMeta& type);
};

}  // namespace CommonLang
