#pragma once

// MailPushReader: the pushed mails of a mails file, read straight from its
// text into the push. A push of many mails is most of such a file, and a
// document of it, then its JSON text again for protobuf, cost far more than
// the mails themselves.
//
// It reads only the plain form: a top-level object whose one member named
// "push" is an array of mail objects, each field once under its own name,
// 64-bit integers as JSON integers or decimal texts, 32-bit ones as JSON
// integers, booleans, texts (escapes, valid UTF-8) and nested messages, as
// JSON (nlohmann's reading) and protobuf's JSON reading take them. For any
// other text it reads nothing and says so, and the caller reads the file
// the common way, which gives the same mails or the error.
//
// Plain functions, no state.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gamepb {
class NewMailS2C;
}

namespace tolvane {

struct MailPushText {
  std::string rest;  // the text with the push's array taken out (a null in its place)
};

// Adds the mails of the top-level "push" of `text` to `push` and returns
// the rest of the text to read as a document; nothing (and `push` as it
// was) when the text is not in the plain form.
std::optional<MailPushText> ReadPlainMailPush(std::string_view text, gamepb::NewMailS2C& push);

}  // namespace tolvane
