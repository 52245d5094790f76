/*
 * Passes Base64 work to the base library, encoding directly and decoding in its lenient form, and
 * gives malformed text one fixed error message.
 */
#include "zone/editor/base64_internal.h"

#include "base/ext/base64.h"
#include "base/lang/exceptions.h"

namespace CommonAI::Zone::ZoneEditor::detail {

std::string EncodeBase64(std::span<const uint8_t> bytes) { return CommonLang::EncodeBase64(bytes); }

// Only FormatException is reworded, losing its original text; other exceptions pass through
// unchanged.
std::vector<uint8_t> DecodeBase64(std::string_view text) {
  try {
    return CommonLang::DecodeBase64(text, CommonLang::Base64Form::Lenient);
  } catch (const CommonLang::FormatException&) {
    // The plug-in's tools expect this wording.
    throw CommonLang::FormatException(
        "The input is not a valid Base-64 string as it contains a non-base 64 character, more than "
        "two padding characters, or an illegal character among the padding characters.");
  }
}

}  // namespace CommonAI::Zone::ZoneEditor::detail
