#pragma once

// JsonReader: JSON texts from files and the wire, read with a depth bound.
//
// The parser itself keeps its own stack, but every copy, comparison and
// dump of a document recurses once a level, so a text nested a hundred
// thousand deep would overflow the stack of whoever touches it next. A
// text nested deeper than kMaxDepth containers (objects and arrays; "[]"
// is one) is refused before any of that can happen, and so is a text that
// is no JSON. Read members in place (`Member`, `const Json&`, iteration):
// `value("key", Json::array())` copies the whole member.
//
// Stateless: every function may run on any thread.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace CommonLang {

// A JSON text that does not read; the message names the text and the cause.
class JsonReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JsonReader {
 public:
  static constexpr int kMaxDepth = 256;

  // Returns the document in `text`, or a discarded value when it is no JSON
  // or nests deeper than `maxDepth`; then `why` (if given) says which.
  template <class Json = nlohmann::json>
  static Json TryParse(std::string_view text, std::string* why = nullptr, int maxDepth = kMaxDepth);

  // Returns the document in `text`; throws JsonReadError "<name>: <cause>"
  // when TryParse would discard it.
  template <class Json = nlohmann::json>
  static Json Parse(std::string_view text, std::string_view name, int maxDepth = kMaxDepth);

  // Returns the document in `file`; throws JsonReadError naming the file
  // when it cannot be read or Parse refuses it.
  template <class Json = nlohmann::json>
  static Json ParseFile(const std::filesystem::path& file, int maxDepth = kMaxDepth);

  // The whole text of `file`; throws JsonReadError "cannot read <file>".
  static std::string ReadText(const std::filesystem::path& file);

  // The cause TryParse gives for a text nested too deep.
  static std::string TooDeepCause(int maxDepth = kMaxDepth);

  // The member `key` of `object` in place; a shared null when `object` is
  // no object or has no such member.
  template <class Json>
  static const Json& Member(const Json& object, const char* key);
};

template <class Json>
Json JsonReader::TryParse(std::string_view text, std::string* why, int maxDepth) {
  bool tooDeep = false;
  // A container opened at `depth` enclosing ones is one level deeper than
  // that. Dropping it (not throwing) lets the parser finish on its own
  // stack; the flag refuses the whole text afterwards.
  const typename Json::parser_callback_t bound = [&tooDeep, maxDepth](int depth, typename Json::parse_event_t event,
                                                                      Json&) {
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= maxDepth) {
      tooDeep = true;
      return false;
    }
    return !tooDeep;
  };
  try {
    Json document = Json::parse(text.begin(), text.end(), bound);
    if (!tooDeep) return document;
    if (why != nullptr) *why = TooDeepCause(maxDepth);
  } catch (const typename Json::exception& e) {
    if (why != nullptr) *why = e.what();
  }
  return Json(Json::value_t::discarded);
}

template <class Json>
Json JsonReader::Parse(std::string_view text, std::string_view name, int maxDepth) {
  std::string why;
  Json document = TryParse<Json>(text, &why, maxDepth);
  if (document.is_discarded()) throw JsonReadError(std::string(name) + ": " + why);
  return document;
}

template <class Json>
Json JsonReader::ParseFile(const std::filesystem::path& file, int maxDepth) {
  return Parse<Json>(ReadText(file), file.string(), maxDepth);
}

template <class Json>
const Json& JsonReader::Member(const Json& object, const char* key) {
  static const Json kAbsent;
  if (!object.is_object()) return kAbsent;
  const auto found = object.find(key);
  return found == object.end() ? kAbsent : *found;
}

}  // namespace CommonLang
