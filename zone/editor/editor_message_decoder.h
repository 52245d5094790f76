#pragma once

// EditorMessageDecoder: the codec of the editor plug-in messages. A message
// travels as Base64 text of the UTF-8 bytes of its XML form (the binding's
// document, written compactly without a declaration).
//
// Decoding only builds the plug-in message classes: a document naming any
// other class is refused before anything is constructed. Stateless and
// safe on any thread.

#include <string>
#include <string_view>

#include "base/binding/dyn.h"
#include "base/lang/object.h"

namespace CommonAI::Zone::ZoneEditor {

class EditorMessageDecoder {
 public:
  // Returns the Base64 text of `msg`'s XML form. Throws
  // ArgumentNullException for a null message.
  static std::string EncodeMessage(const CommonLang::Ref<CommonLang::Object>& msg);
  // Returns the message the text holds. Throws FormatException for text
  // that is not Base64 or a root that names no plug-in message class, and
  // XmlException for bytes that are not a well-formed document.
  static CommonLang::Ref<CommonLang::Object> DecodeMessage(std::string_view text);

  // Returns true iff `type` is one of the plug-in message classes.
  static bool IsMessageType(const CommonLang::TypeMeta& type);
};

}  // namespace CommonAI::Zone::ZoneEditor
