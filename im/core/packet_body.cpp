#include "im/core/packet_body.h"

#include "base/lang/exceptions.h"

using CommonLang::Str;

void PacketBody::decode(const Str&) {
  throw CommonLang::NotImplementedException();
}

Str PacketBody::encode() const {
  throw CommonLang::NotImplementedException();
}
