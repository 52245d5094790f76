#pragma once

// PacketBody: a red-packet record with no text form; decode and encode
// always throw CommonLang::NotImplementedException.

#include <cstdint>

#include "im/core/base_body.h"

class PacketBody : public BaseBody {
 public:
  static constexpr int32_t STATUS_NO_RECEIVE = 0;
  static constexpr int32_t STATUS_RECEIVED = 1;
  static constexpr int32_t STATUS_TIME_OUT = 2;
  static constexpr int32_t STATUS_EMPTY = 3;
  static constexpr int32_t TYPE_SINGLE = 0;
  static constexpr int32_t TYPE_MUTILE = 1;

  int64_t packetID = 0;
  int32_t status = 0;
  int32_t type = 0;

  void decode(const CommonLang::Str& content) override;
  CommonLang::Str encode() const override;
};
