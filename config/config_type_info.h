#pragma once
// Field tables of the generated config types. The generator writes one
// ConfigTypeInfo per row, record and the Constant table; the binder walks
// these tables instead of per-type code, so thousands of fields cost a few
// constant arrays rather than thousands of functions.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace CommonLang {
class Str;
}

enum class ConfigFieldKind : std::uint8_t { Int, Long, Double, Bool, Text, Enum, Record, List };

struct ConfigTypeInfo;

// Type-erased operations on one `Ref<List<T>>` field.
struct ConfigListOps {
  // Puts a new empty list into `slot` (a Ref<List<T>>*); returns the list.
  void* (*make)(void* slot);
  // Makes the list in `slot` absent.
  void (*clear)(void* slot);
  // Appends one element. `value` points to the element's wire value
  // (int32 for int and enums, int64, double, bool, Str), moved from; null
  // appends an absent element (text and records only).
  void (*add)(void* list, void* value);
  // Appends a new record and returns it (lists of records only).
  void* (*addNew)(void* list);
};

struct ConfigFieldInfo {
  const char* name;  // the JSON member name, exactly
  std::uint32_t offset;
  ConfigFieldKind kind;
  ConfigFieldKind elementKind;   // of a List; otherwise equal to kind
  const ConfigTypeInfo* record;  // a Record, or a List of records
  const ConfigListOps* list;     // a List
};

struct ConfigTypeInfo {
  const char* name;
  std::size_t size;
  const ConfigFieldInfo* fields;  // declaration order
  const std::uint16_t* byName;    // field indexes in byte order of names
  std::uint16_t fieldCount;
  // Puts a new default record into `slot` (a Ref<T>*); returns it.
  void* (*makeInto)(void* slot);
  // Makes the record in `slot` (a Ref<T>*) absent.
  void (*clear)(void* slot);
  // Returns a new default record, owned through a type-erased reference.
  std::shared_ptr<void> (*makeShared)();

  // Returns the field named `member` exactly, or null.
  const ConfigFieldInfo* Find(std::string_view member) const noexcept;
};

// The field table of a generated type; specialised by the generated code.
template <class T>
const ConfigTypeInfo& ConfigTypeOf();

// A row type by one of its table names.
struct ConfigRowTable {
  const char* table;
  const ConfigTypeInfo* type;
  const ConfigFieldInfo* key;  // the field that keys the table's map, or null
};

struct ConfigEnumMember {
  const char* name;
  std::int32_t value;
};

struct ConfigEnumInfo {
  const char* name;
  const ConfigEnumMember* members;  // declaration order
  std::int32_t count;

  // Returns the member named `member` exactly, or null.
  const ConfigEnumMember* Find(std::string_view member) const noexcept;
};

// The member table of a generated enum; specialised by the generated code.
template <class E>
const ConfigEnumInfo& ConfigEnumOf();
