#pragma once

// The messages between a zone and its game server: text out (B2R), text in
// (R2B), and a record out. Whoever subscribes to the zone's handler events
// forwards them; the zone itself sends nothing.

#include "base/io/externalizable.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonAI::Zone {

class SendMessageB2R : public CommonLang::Object {
 public:
  SendMessageB2R() = default;
  explicit SendMessageB2R(CommonLang::Str message) : Message(std::move(message)) {}
  CommonLang::Str Message;
};

class SendMessageR2B : public CommonLang::Object {
 public:
  SendMessageR2B() = default;
  explicit SendMessageR2B(CommonLang::Str message) : Message(std::move(message)) {}
  CommonLang::Str Message;
};

class SendEventB2R : public CommonLang::Object {
 public:
  SendEventB2R() = default;
  explicit SendEventB2R(CommonLang::Ref<CommonLang::IExternalizable> e) : evt(std::move(e)) {}
  CommonLang::Ref<CommonLang::IExternalizable> evt;
};

}  // namespace CommonAI::Zone
