/*
 * Fills config records straight from JSON text in one pass, without building a document tree.
 * BinderRun checks the size and hands a ConfigSaxBinder to nlohmann's SAX parser, whose events
 * drive a stack of frames, one for each open container that is being stored. A key picks the
 * member in the top frame, and the value after it goes to that member through the offsets and
 * hooks of its ConfigTypeInfo. Members that match no field are skipped with all they contain,
 * while the first wrong value stops the parse with a message naming the row and member.
 */
#include "config/config_binder.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "base/lang/str.h"
#include "base/log/debuger.h"

namespace {

// Bounds the names kept for the log, not the count beside them: 20 different unknown members give
// a count of 20 and 16 names.
constexpr std::size_t kBinderNamesKept = 16;

// Integer and Number stay apart so that an int field refuses 5.0 instead of cutting it to 5.
enum class BinderFound : std::uint8_t { Null, Bool, Integer, Number, String, Object, Array };

const char* BinderFoundName(BinderFound found) {
  switch (found) {
    case BinderFound::Null: return "null";
    case BinderFound::Bool: return "a bool";
    case BinderFound::Integer: return "an integer";
    case BinderFound::Number: return "a number with a fraction or exponent";
    case BinderFound::String: return "a string";
    case BinderFound::Object: return "an object";
    case BinderFound::Array: return "an array";
  }
  return "a value";
}

// For a list's element the caller passes the element kind, and `record` is then the element's
// type.
std::string BinderExpectedName(ConfigFieldKind kind, const ConfigTypeInfo* record) {
  switch (kind) {
    case ConfigFieldKind::Int: return "an int";
    case ConfigFieldKind::Long: return "a long";
    case ConfigFieldKind::Double: return "a number";
    case ConfigFieldKind::Bool: return "a bool";
    case ConfigFieldKind::Text: return "a string";
    case ConfigFieldKind::Enum: return "an enum value (an integer)";
    case ConfigFieldKind::Record: return std::string("an object (") + (record ? record->name : "record") + ")";
    case ConfigFieldKind::List: return "an array";
  }
  return "a value";
}

// One scalar as the parser hands it over.
struct BinderScalar {
  // Only the member that belongs to `found` has meaning; for Integer, isUnsigned tells which of
  // the two integers holds the value.
  BinderFound found = BinderFound::Null;
  bool boolean = false;
  std::int64_t integer = 0;
  std::uint64_t unsignedInteger = 0;
  bool isUnsigned = false;
  double number = 0.0;
  // Points at the parser's own string, so it is good only during the callback.
  std::string* text = nullptr;
};

// One instance serves one parse, as the frames, skip state and failure flag are not reset. A
// handler that returns false stops the parser, which is why errors are written as `return
// Fail(...)`.
class ConfigSaxBinder {
 public:
  using number_integer_t = nlohmann::json::number_integer_t;
  using number_unsigned_t = nlohmann::json::number_unsigned_t;
  using number_float_t = nlohmann::json::number_float_t;
  using string_t = nlohmann::json::string_t;
  using binary_t = nlohmann::json::binary_t;

  // Type, options and result are held by reference and must outlive the parse. ForRows or
  // ForObject has to be called first: mRecord being null or not decides which root is accepted.
  ConfigSaxBinder(std::string_view table, const ConfigTypeInfo& type, const ConfigBindOptions& options,
                  ConfigBindResult& result)
      : mTable(table), mType(type), mOptions(options), mResult(result) {}

  void ForRows(void* context, ConfigRowAppend append) {
    mContext = context;
    mAppend = append;
  }
  void ForObject(void* record) { mRecord = record; }

  bool null() {
    BinderScalar v;
    return Scalar(v);
  }
  bool boolean(bool value) {
    BinderScalar v;
    v.found = BinderFound::Bool;
    v.boolean = value;
    return Scalar(v);
  }
  bool number_integer(number_integer_t value) {
    BinderScalar v;
    v.found = BinderFound::Integer;
    v.integer = value;
    return Scalar(v);
  }
  // The parser sends integers without a minus sign here and negative ones to number_integer, so
  // each is range-checked in its own type.
  bool number_unsigned(number_unsigned_t value) {
    BinderScalar v;
    v.found = BinderFound::Integer;
    v.isUnsigned = true;
    v.unsignedInteger = value;
    return Scalar(v);
  }
  // An integer too large for 64 bits also arrives here, because the parser falls back to double; a
  // double field takes it, and an int or long field refuses it.
  bool number_float(number_float_t value, const string_t&) {
    BinderScalar v;
    v.found = BinderFound::Number;
    v.number = value;
    return Scalar(v);
  }
  bool string(string_t& value) {
    BinderScalar v;
    v.found = BinderFound::String;
    v.text = &value;
    return Scalar(v);
  }
  // The SAX interface requires this handler, though JSON text has no binary values.
  bool binary(binary_t&) { return Fail("binary values are not JSON"); }
  bool start_object(std::size_t) { return Open(BinderFound::Object); }
  bool start_array(std::size_t) { return Open(BinderFound::Array); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(string_t& name) {
    // Names inside a skipped member are not looked up, so only the outermost unknown name is
    // counted.
    if (mSkip > 0) return true;
    Frame& f = mFrames.back();  // keys come only inside an object
    // Stays set after the value is stored, until the next key, so a syntax error in between is
    // reported at the last member read.
    f.pending = f.type->Find(name);
    if (f.pending != nullptr) return true;
    mSkipNext = true;
    // Counts occurrences: an unknown member present in 300 rows adds 300 here but a single name
    // below.
    ++mResult.unknownMembers;
    auto& names = mResult.unknownMemberNames;
    if (names.size() < kBinderNamesKept && std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(name);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    return Fail(std::string("malformed JSON: ") + error.what());
  }

  bool failed() const { return mFailed; }

 private:
  enum class FrameKind : std::uint8_t { Rows, Object, List };
  struct Frame {
    FrameKind kind;
    const ConfigTypeInfo* type = nullptr;  // Object
    void* base = nullptr;                  // Object: the record; List: the list
    const ConfigFieldInfo* field = nullptr;    // List: the list's field
    const ConfigFieldInfo* pending = nullptr;  // Object: the member being read
    std::int32_t next = 0;                     // Rows, List: elements so far
  };

  // Skipped values must be dropped before the frames are consulted: for an unknown member
  // `pending` is null, and the Object case dereferences it.
  bool Scalar(const BinderScalar& v) {
    if (mSkip > 0) return true;
    if (mSkipNext) {
      mSkipNext = false;
      return true;
    }
    if (mFrames.empty()) {
      // A null root counts as success: isNull is set, no row is appended and a record keeps its
      // contents.
      if (v.found == BinderFound::Null) {
        mResult.isNull = true;
        return true;
      }
      return Fail(std::string("expected ") + (mRecord ? "an object" : "an array of rows") + ", found " +
                  BinderFoundName(v.found));
    }
    Frame& f = mFrames.back();
    switch (f.kind) {
      case FrameKind::Rows:
        return Fail(std::string("expected an object, found ") + BinderFoundName(v.found));
      case FrameKind::Object: {
        const ConfigFieldInfo* field = f.pending;
        void* slot = static_cast<char*>(f.base) + field->offset;
        return Store(*field, field->kind, slot, v);
      }
      case FrameKind::List: {
        const ConfigFieldInfo* field = f.field;
        // The add hook receives a null pointer for a null text or record. Other kinds go on to
        // Append, which refuses null, so [2, null] in an int list fails at index 1.
        if (v.found == BinderFound::Null &&
            (field->elementKind == ConfigFieldKind::Text || field->elementKind == ConfigFieldKind::Record)) {
          field->list->add(f.base, nullptr);
        } else if (!Append(*field, f.base, v)) {
          return false;
        }
        // Counted only after success, so that Where reports a failing element under its own index.
        ++f.next;
        return true;
      }
    }
    return true;
  }

  // Stores a scalar into a field; `kind` is the field's.
  bool Store(const ConfigFieldInfo& field, ConfigFieldKind kind, void* slot, const BinderScalar& v) {
    if (v.found == BinderFound::Null) {
      switch (kind) {
        case ConfigFieldKind::Text: *static_cast<CommonLang::Str*>(slot) = CommonLang::Str(); return true;
        case ConfigFieldKind::Record: field.record->clear(slot); return true;
        case ConfigFieldKind::List: field.list->clear(slot); return true;
        // Null does not stand for a default in a number, enum or bool field; it fails the table,
        // whereas an absent member leaves the field as it was.
        default: return Mismatch(field, kind, v.found);
      }
    }
    switch (kind) {
      case ConfigFieldKind::Int:
      case ConfigFieldKind::Enum: {
        std::int32_t value = 0;
        if (!Int32Of(field, kind, v, value)) return false;
        std::memcpy(slot, &value, sizeof value);  // an enum's storage is its int32
        return true;
      }
      case ConfigFieldKind::Long: {
        if (v.found != BinderFound::Integer) return Mismatch(field, kind, v.found);
        // 9223372036854775807 is the last value that fits. Signed input needs no test, as it is
        // already 64 bits wide.
        if (v.isUnsigned && v.unsignedInteger > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
          return Fail(std::to_string(v.unsignedInteger) + " is out of range for a long");
        *static_cast<std::int64_t*>(slot) = v.isUnsigned ? static_cast<std::int64_t>(v.unsignedInteger) : v.integer;
        return true;
      }
      case ConfigFieldKind::Double:
        if (v.found == BinderFound::Number) {
          *static_cast<double*>(slot) = v.number;
        } else if (v.found == BinderFound::Integer) {
          *static_cast<double*>(slot) =
              v.isUnsigned ? static_cast<double>(v.unsignedInteger) : static_cast<double>(v.integer);
        } else {
          return Mismatch(field, kind, v.found);
        }
        return true;
      case ConfigFieldKind::Bool:
        if (v.found != BinderFound::Bool) return Mismatch(field, kind, v.found);
        *static_cast<bool*>(slot) = v.boolean;
        return true;
      case ConfigFieldKind::Text:
        // Numbers are not turned into text: 12 is refused and "12" is accepted. The string is then
        // moved out of the parser's buffer, which the SAX interface permits.
        if (v.found != BinderFound::String) return Mismatch(field, kind, v.found);
        *static_cast<CommonLang::Str*>(slot) = CommonLang::Str(std::move(*v.text));
        return true;
      case ConfigFieldKind::Record:
      case ConfigFieldKind::List:
        return Mismatch(field, kind, v.found);
    }
    return true;
  }

  // Reads the element into a local of its exact type and gives the hook that address, because the
  // list is known here only as void*. Store is reused with the element kind, so elements meet the
  // same checks as plain fields.
  bool Append(const ConfigFieldInfo& field, void* list, const BinderScalar& v) {
    switch (field.elementKind) {
      case ConfigFieldKind::Int:
      case ConfigFieldKind::Enum: {
        std::int32_t value = 0;
        if (!Int32Of(field, field.elementKind, v, value)) return false;
        field.list->add(list, &value);
        return true;
      }
      case ConfigFieldKind::Long: {
        std::int64_t value = 0;
        if (!Store(field, ConfigFieldKind::Long, &value, v)) return false;
        field.list->add(list, &value);
        return true;
      }
      case ConfigFieldKind::Double: {
        double value = 0.0;
        if (!Store(field, ConfigFieldKind::Double, &value, v)) return false;
        field.list->add(list, &value);
        return true;
      }
      case ConfigFieldKind::Bool: {
        bool value = false;
        if (!Store(field, ConfigFieldKind::Bool, &value, v)) return false;
        field.list->add(list, &value);
        return true;
      }
      case ConfigFieldKind::Text: {
        CommonLang::Str value;
        if (!Store(field, ConfigFieldKind::Text, &value, v)) return false;
        field.list->add(list, &value);
        return true;
      }
      // A scalar cannot stand for a record, and a list directly inside a list is not bound,
      // neither here nor in Open.
      case ConfigFieldKind::Record:
      case ConfigFieldKind::List:
        return Mismatch(field, field.elementKind, v.found);
    }
    return true;
  }

  // The range is tested before narrowing, so the cast cannot change the value: 2147483647 passes
  // and 2147483648 fails. An enum is checked for range only, not for being one of its named
  // values.
  bool Int32Of(const ConfigFieldInfo& field, ConfigFieldKind kind, const BinderScalar& v, std::int32_t& out) {
    if (v.found != BinderFound::Integer) return Mismatch(field, kind, v.found);
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    if (v.isUnsigned ? v.unsignedInteger > static_cast<std::uint64_t>(hi) : (v.integer < lo || v.integer > hi)) {
      return Fail((v.isUnsigned ? std::to_string(v.unsignedInteger) : std::to_string(v.integer)) +
                  " is out of range for " + (kind == ConfigFieldKind::Enum ? "an enum" : "an int"));
    }
    out = v.isUnsigned ? static_cast<std::int32_t>(v.unsignedInteger) : static_cast<std::int32_t>(v.integer);
    return true;
  }

  bool Open(BinderFound found) {
    if (mSkip > 0 || mSkipNext) {
      // Turns the one-shot flag into a depth count. For an unknown "x": {"y": [1]}, mSkip goes 1,
      // 2, 1, 0, and the following key is then read normally.
      mSkipNext = false;
      ++mSkip;
      return DepthOk();
    }
    Frame next{};
    if (mFrames.empty()) {
      if (mRecord != nullptr && found == BinderFound::Object) {
        next.kind = FrameKind::Object;
        next.type = &mType;
        next.base = mRecord;
      } else if (mRecord == nullptr && found == BinderFound::Array) {
        next.kind = FrameKind::Rows;
      } else {
        return Fail(std::string("expected ") + (mRecord ? "an object" : "an array of rows") + ", found " +
                    BinderFoundName(found));
      }
      return Push(next);
    }
    Frame& f = mFrames.back();
    switch (f.kind) {
      case FrameKind::Rows:
        if (found != BinderFound::Object) return Fail(std::string("expected an object, found ") + BinderFoundName(found));
        next.kind = FrameKind::Object;
        next.type = &mType;
        // The row is in the caller's collection before its members are read, so a row that fails
        // later has already been appended.
        next.base = mAppend(mContext);
        ++f.next;
        ++mResult.rows;
        return Push(next);
      case FrameKind::Object: {
        const ConfigFieldInfo& field = *f.pending;
        void* slot = static_cast<char*>(f.base) + field.offset;
        if (found == BinderFound::Object && field.kind == ConfigFieldKind::Record) {
          next.kind = FrameKind::Object;
          next.type = field.record;
          // The hook's returned address becomes the base for the nested members, whose offsets
          // count from there and not from the outer record.
          next.base = field.record->makeInto(slot);
        } else if (found == BinderFound::Array && field.kind == ConfigFieldKind::List) {
          next.kind = FrameKind::List;
          next.field = &field;
          next.base = field.list->make(slot);
        } else {
          return Mismatch(field, field.kind, found);
        }
        return Push(next);
      }
      case FrameKind::List: {
        const ConfigFieldInfo& field = *f.field;
        if (found != BinderFound::Object || field.elementKind != ConfigFieldKind::Record)
          return Mismatch(field, field.elementKind, found);
        next.kind = FrameKind::Object;
        next.type = field.record;
        // This address must stay good until the object closes. Nothing else joins the same list
        // meanwhile, since JSON ends one element before the next begins.
        next.base = field.list->addNew(f.base);
        ++f.next;
        return Push(next);
      }
    }
    return true;
  }

  bool Push(const Frame& frame) {
    mFrames.push_back(frame);
    return DepthOk();
  }

  // Stored and skipped levels count together, so an unknown member cannot nest without limit. The
  // new level is already included: with maxDepth 3, the rows array, a row and its list fit, and a
  // record inside that list fails.
  bool DepthOk() {
    if (static_cast<std::int64_t>(mFrames.size()) + mSkip <= mOptions.maxDepth) return true;
    return Fail("nesting deeper than " + std::to_string(mOptions.maxDepth) + " levels");
  }

  bool Close() {
    // A skipped container has no frame; popping one here would drop the object that holds the
    // unknown member.
    if (mSkip > 0) {
      --mSkip;
      return true;
    }
    mFrames.pop_back();
    return true;
  }

  bool Mismatch(const ConfigFieldInfo& field, ConfigFieldKind kind, BinderFound found) {
    return Fail("expected " + BinderExpectedName(kind, field.record) + ", found " + BinderFoundName(found));
  }

  // Where the reader stands: "row 3, member SkillList[1].ID".
  std::string Where() const {
    std::string where;
    std::string member;
    // Indexes start at 0. A frame below the top has already counted its open child, hence next -
    // 1, while the top frame has not counted a refused element, hence next. With four rows opened
    // and the second list record being read, this gives "row 3" and "[1]".
    for (std::size_t i = 0; i < mFrames.size(); ++i) {
      const Frame& f = mFrames[i];
      const bool last = i + 1 == mFrames.size();
      switch (f.kind) {
        case FrameKind::Rows:
          // The row being read, or the element that is not a row.
          where = "row " + std::to_string(last ? f.next : f.next - 1);
          break;
        case FrameKind::Object:
          if (f.pending != nullptr) {
            if (!member.empty()) member += '.';
            member += f.pending->name;
          }
          break;
        case FrameKind::List:
          member += "[" + std::to_string(last ? f.next : f.next - 1) + "]";
          break;
      }
    }
    if (!member.empty()) where += (where.empty() ? "member " : ", member ") + member;
    return where;
  }

  bool Fail(const std::string& what) {
    // The first error stands, and its place is taken while the frames still show it.
    if (mFailed) return false;
    mFailed = true;
    const std::string where = Where();
    mResult.error = "Config table " + std::string(mTable) + ": " + (where.empty() ? "" : where + ": ") + what;
    return false;
  }

  std::string_view mTable;
  const ConfigTypeInfo& mType;
  const ConfigBindOptions& mOptions;
  ConfigBindResult& mResult;
  void* mContext = nullptr;
  ConfigRowAppend mAppend = nullptr;
  void* mRecord = nullptr;
  std::vector<Frame> mFrames;
  std::int64_t mSkip = 0;   // open containers inside a skipped member
  bool mSkipNext = false;   // the next value belongs to an unknown member
  bool mFailed = false;
};

struct BinderErasedRows {
  std::vector<std::shared_ptr<void>>* rows;
  const ConfigTypeInfo* type;
};

// The vector may move its pointers as it grows, but the records stay where they are, so the
// address returned here remains good for the open frame.
void* BinderAppendErased(void* context) {
  auto& sink = *static_cast<BinderErasedRows*>(context);
  sink.rows->push_back(sink.type->makeShared());
  return sink.rows->back().get();
}

ConfigBindResult BinderRun(std::string_view table, const ConfigTypeInfo& type, std::string_view text,
                           const ConfigBindOptions& options, void* context, ConfigRowAppend append, void* record) {
  ConfigBindResult result;
  // Tested before parsing, so an oversized text appends no row and leaves a record untouched.
  if (text.size() > options.maxTextBytes) {
    result.error = "Config table " + std::string(table) + ": " + std::to_string(text.size()) +
                   " bytes exceed the limit of " + std::to_string(options.maxTextBytes);
    return result;
  }
  ConfigSaxBinder binder(table, type, options, result);
  if (record != nullptr) {
    binder.ForObject(record);
  } else {
    binder.ForRows(context, append);
  }
  bool parsed = false;
  try {
    parsed = nlohmann::json::sax_parse(text.begin(), text.end(), &binder);
  } catch (const std::exception& e) {  // the parser reports through the binder; this is a last guard
    // A message the binder has already set is kept, as it can name the row and member.
    if (!binder.failed()) result.error = "Config table " + std::string(table) + ": " + e.what();
    parsed = false;
  }
  result.ok = parsed && !binder.failed();
  if (!result.ok && result.error.empty()) result.error = "Config table " + std::string(table) + ": unreadable";
  // Unknown members do not fail the table; they are logged in one line after a successful run.
  if (result.ok && result.unknownMembers > 0) {
    std::string names;
    for (const std::string& n : result.unknownMemberNames) names += (names.empty() ? "" : ", ") + n;
    CommonLang::Debuger::Log(0, CommonLang::Str("Config table " + std::string(table) + ": skipped " +
                                                std::to_string(result.unknownMembers) +
                                                " members that name no field: " + names));
  }
  return result;
}

}  // namespace

// Rows appended before a failure stay with the caller, who has to check `ok` before using them.
ConfigBindResult BindConfigRows(std::string_view table, const ConfigTypeInfo& type, std::string_view text,
                                void* context, ConfigRowAppend append, const ConfigBindOptions& options) {
  return BinderRun(table, type, text, options, context, append, nullptr);
}

// `record` must not be null, since BinderRun would then expect rows and have no append function.
// Fields stored before a failure keep their new values.
ConfigBindResult BindConfigObject(std::string_view table, const ConfigTypeInfo& type, std::string_view text,
                                  void* record, const ConfigBindOptions& options) {
  return BinderRun(table, type, text, options, nullptr, nullptr, record);
}

ConfigBindResult BindConfigRows(std::string_view table, const ConfigTypeInfo& type, std::string_view text,
                                std::vector<std::shared_ptr<void>>& rows, const ConfigBindOptions& options) {
  const std::size_t before = rows.size();
  BinderErasedRows sink{&rows, &type};
  ConfigBindResult result = BinderRun(table, type, text, options, &sink, &BinderAppendErased, nullptr);
  // Takes back what a failed run appended: with 2 rows before and an error in the third new one,
  // the 5 rows shrink to 2 again.
  if (!result.ok) rows.resize(before);
  return result;
}
