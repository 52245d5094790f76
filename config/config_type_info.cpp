/*
 * Finds a config field by binary search over the name index, and an enum member by a linear scan
 * in declaration order.
 */
#include "config/config_type_info.h"

#include <cstring>

const ConfigFieldInfo* ConfigTypeInfo::Find(std::string_view member) const noexcept {
  // byName lists the fields in byte order of their names.
  std::uint16_t lo = 0, hi = fieldCount;
  // The range is half-open: five fields probe position 2 first, and a table without fields skips
  // the loop.
  while (lo < hi) {
    const std::uint16_t mid = static_cast<std::uint16_t>(lo + (hi - lo) / 2);
    const ConfigFieldInfo& field = fields[byName[mid]];
    const int order = member.compare(field.name);
    if (order == 0) return &field;
    if (order < 0) {
      hi = mid;
    } else {
      lo = static_cast<std::uint16_t>(mid + 1);
    }
  }
  return nullptr;
}

const ConfigEnumMember* ConfigEnumInfo::Find(std::string_view member) const noexcept {
  for (std::int32_t i = 0; i < count; ++i)
    if (member == members[i].name) return &members[i];
  return nullptr;
}
