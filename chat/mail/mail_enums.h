#pragma once

// The mail enumerations. Categories (MailBigTagEnum), sub-tabs
// (MailSmallTagEnum) and mail types (MailTypeEnum) are the config layer's
// generated enumerations, shared with the config tables; the composer
// modes are the mail client's own. Values travel on the wire and through
// the script layer, so they never change; a server may send a type outside
// the list, which stays a plain number.

#include <cstdint>

#include "config/config_enums.h"

enum class WriteMailTypeEnum : int32_t {
  Person = 0,
  Union = 1,
  Select = 2,
};
