#pragma once

// JsonReader: JSON texts from files and the wire, read with a depth bound.
//
// The parser keeps its own stack, but every copy, comparison and dump of a
// document recurses once a level, so a text nested a hundred thousand deep
// would overflow the stack of whoever touches it next. A text nested deeper
// than kMaxDepth containers (objects and arrays; "[]" is one) is refused
// while it is read, and so is a text that is no JSON. The document is built
// straight from the parser's events, in time linear in the text (the
// parser's own callback form rescans a container after each member).
// Read members in place (`Member`, `const Json&`, iteration):
// `value("key", Json::array())` copies the whole member.
//
// Stateless: every function may run on any thread.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CommonLang {

// A JSON text that does not read; the message names the text and the cause.
class JsonReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JsonReader {
 public:
  static constexpr int kMaxDepth = 256;

  // Why a text did not read.
  struct Fault {
    bool tooDeep = false;       // else no JSON, or a key twice
    bool duplicateKey = false;  // a key met twice in one object (Rules::uniqueKeys)
    int id = 0;                 // the parser's error id: 101 syntax, 406 a number out of range, ...
    std::size_t byte = 0;       // where the parser stopped
    std::string cause;          // TooDeepCause(), "key 'k' appears twice in one object" or the parser's message
  };

  // What a reader asks of a text beyond being JSON.
  struct Rules {
    int maxDepth = kMaxDepth;
    // Refuse an object that holds a key twice (the library keeps the last
    // value unseen). Looked up in the object being built: logarithmic in
    // nlohmann::json, linear in ordered_json.
    bool uniqueKeys = false;
  };

  // Returns the document in `text`, or a discarded value when it is no JSON
  // or nests deeper than `maxDepth`; then `fault` (if given) says why.
  template <class Json = nlohmann::json>
  static Json TryParse(std::string_view text, Fault* fault = nullptr, int maxDepth = kMaxDepth);
  // The same under `rules`.
  template <class Json = nlohmann::json>
  static Json TryParse(std::string_view text, const Rules& rules, Fault* fault);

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

  // The cause of a text nested too deep.
  static std::string TooDeepCause(int maxDepth = kMaxDepth);

  // The member `key` of `object` in place; a shared null when `object` is
  // no object or has no such member.
  template <class Json>
  static const Json& Member(const Json& object, const char* key);

 private:
  template <class Json>
  class Builder;
};

// Builds the document from the parser's events, as the library's own
// builder does (a repeated key keeps its first place and last value), and
// stops at the first container past the bound.
template <class Json>
class JsonReader::Builder {
 public:
  using number_integer_t = typename Json::number_integer_t;
  using number_unsigned_t = typename Json::number_unsigned_t;
  using number_float_t = typename Json::number_float_t;
  using string_t = typename Json::string_t;
  using binary_t = typename Json::binary_t;

  Builder(Json& root, const Rules& rules, Fault& fault) : mRoot(root), mRules(rules), mFault(fault) {}

  bool null() { return Put(Json(nullptr)) != nullptr; }
  bool boolean(bool value) { return Put(Json(value)) != nullptr; }
  bool number_integer(number_integer_t value) { return Put(Json(value)) != nullptr; }
  bool number_unsigned(number_unsigned_t value) { return Put(Json(value)) != nullptr; }
  bool number_float(number_float_t value, const string_t&) { return Put(Json(value)) != nullptr; }
  bool string(string_t& value) { return Put(Json(std::move(value))) != nullptr; }
  bool binary(binary_t&) { return false; }  // never in a JSON text
  bool start_object(std::size_t) { return Open(Json::value_t::object); }
  bool start_array(std::size_t) { return Open(Json::value_t::array); }
  bool key(string_t& name) {
    Json& object = *mOpen.back();
    if (mRules.uniqueKeys && object.find(name) != object.end()) {
      mFault.duplicateKey = true;
      mFault.cause = "key '" + name + "' appears twice in one object";
      return false;
    }
    mMember = &object[std::move(name)];
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) {
    mFault.byte = position;
    mFault.id = error.id;
    mFault.cause = error.what();
    return false;
  }

 private:
  Json* Put(Json value) {
    if (mOpen.empty()) {
      mRoot = std::move(value);
      return &mRoot;
    }
    Json& parent = *mOpen.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    *mMember = std::move(value);
    return mMember;
  }
  bool Open(typename Json::value_t type) {
    if (static_cast<int>(mOpen.size()) >= mRules.maxDepth) {
      mFault.tooDeep = true;
      mFault.cause = TooDeepCause(mRules.maxDepth);
      return false;
    }
    mOpen.push_back(Put(Json(type)));
    return true;
  }
  bool Close() {
    mOpen.pop_back();
    return true;
  }

  Json& mRoot;
  const Rules mRules;
  Fault& mFault;
  std::vector<Json*> mOpen;  // the containers being filled, outermost first
  Json* mMember = nullptr;   // the object member the next value fills
};

template <class Json>
Json JsonReader::TryParse(std::string_view text, Fault* fault, int maxDepth) {
  return TryParse<Json>(text, Rules{.maxDepth = maxDepth}, fault);
}

template <class Json>
Json JsonReader::TryParse(std::string_view text, const Rules& rules, Fault* fault) {
  Fault local;
  Fault& read = fault != nullptr ? *fault : local;
  read = Fault{};
  Json document;
  Builder<Json> builder(document, rules, read);
  try {
    if (Json::sax_parse(text.begin(), text.end(), &builder)) return document;
  } catch (const typename Json::exception& e) {  // the parser reports through the builder; a last guard
    read.cause = e.what();
  }
  if (read.cause.empty()) read.cause = "not JSON";
  return Json(Json::value_t::discarded);
}

template <class Json>
Json JsonReader::Parse(std::string_view text, std::string_view name, int maxDepth) {
  Fault fault;
  Json document = TryParse<Json>(text, &fault, maxDepth);
  if (document.is_discarded()) throw JsonReadError(std::string(name) + ": " + fault.cause);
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
