#pragma once

// The mail enumerations: categories, sub-tabs, mail types and composer
// modes. Values travel on the wire and through the script layer, so they
// never change; a server may send a type outside the list, which stays a
// plain number.

#include <cstdint>

// The categories, sub-tabs and mail types are the config tables' own
// enumerations.
#include "config/config_enums.h"

enum class WriteMailTypeEnum : int32_t {
  Person = 0,
  Union = 1,
  Select = 2,
};
