/*
 * Converts text to values and back, choosing the rule by the exact type. Both directions first ask
 * a registry of converters and fall back to built-in rules when none is found or the converter
 * returns null. Array items go back through the public entry points, so registered converters
 * apply to elements too. Registry and float format share one process-wide state, read under a
 * shared lock and changed under an exclusive one; an atomic flag spares scalar types the registry
 * lookup until a scalar converter exists.
 */
#include "base/binding/parser.h"

#include <array>
#include <atomic>
#include <mutex>
#include <shared_mutex>

#include "base/binding/convert.h"
#include "base/binding/text_internal.h"
#include "base/containers/hash_map.h"
#include "base/lang/array.h"
#include "base/lang/composite_format.h"
#include "base/lang/decimal.h"

namespace CommonLang {
namespace {

// The lock guards the converter map and the two float fields; only the atomic flag is read without
// it.
struct ParserState {
  std::shared_mutex lock;
  // Set once a converter for anything but a list type is registered; until
  // then scalar conversions skip the registry and its lock.
  std::atomic<bool> scalarConverters{false};
  HashMap<const TypeMeta*, Ref<Parser::ParserAdapter>> parsers;
  // One setting in two forms: floatDecimals is derived from floatFormat, so both must change under
  // the same exclusive lock.
  std::string floatFormat = "F";
  int floatDecimals = 2;  // -1 when the format is not "F" or "Fn"

  // Takes no lock itself: RegistParser calls it with the lock held, and State calls it before
  // other threads can see the object.
  void Put(Ref<Parser::ParserAdapter> parser) {
    const TypeMeta* type = parser->ParserType;
    parsers.Put(type, std::move(parser));
  }
};

// The registry, made once on first use with the common list converters
// in their fixed order.
ParserState& State() {
  // A local static is initialised once even when several threads arrive together. The initialiser
  // must not reach State() again, for example through RegistParser, because re-entering it is
  // undefined.
  static ParserState* state = [] {
    auto* s = new ParserState();  // lives for the process
    s->Put(New<Parser::ListParser<int8_t>>());
    s->Put(New<Parser::ListParser<uint8_t>>());
    s->Put(New<Parser::ListParser<int16_t>>());
    s->Put(New<Parser::ListParser<uint16_t>>());
    s->Put(New<Parser::ListParser<int32_t>>());
    s->Put(New<Parser::ListParser<uint32_t>>());
    s->Put(New<Parser::ListParser<int64_t>>());
    s->Put(New<Parser::ListParser<uint64_t>>());
    s->Put(New<Parser::ListParser<float>>());
    s->Put(New<Parser::ListParser<double>>());
    s->Put(New<Parser::ListParser<Decimal>>());
    s->Put(New<Parser::ListParser<char16_t>>());
    s->Put(New<Parser::ListParser<bool>>());
    s->Put(New<Parser::ListParser<Str>>());
    s->Put(New<Parser::ListParser<Dyn>>());
    // The "ranges" attribute of the XML array form is read as an int32[].
    (void)TypeOf<Ref<Array<int32_t>>>();
    return s;
  }();
  return *state;
}

// The array's length is the number of non-empty pieces, so "1,,2" gives two elements, whereas
// ListParser keeps the empty piece.
Dyn ParseRank1(std::string_view text, const TypeMeta& arrayType) {
  const ArrayOps* ops = arrayType.GetArrayOps();
  if (ops == nullptr)
    throw NotSupportedException("Arrays of " + arrayType.FullName() + " cannot be made.");
  const auto pieces = detail::SplitDropEmpty(text, ',');
  const int32_t length[] = {static_cast<int32_t>(pieces.size())};
  Ref<Object> array = ops->create(std::span<const int32_t>(length));
  for (size_t i = 0; i < pieces.size(); ++i)
    ops->set(*array, static_cast<int32_t>(i),
             Parser::StringToObject(Str(pieces[i]), *arrayType.ElementType()));
  return Dyn(array);
}

bool IsRegexSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Splits the inside of a rank-2 text wherever "}" and "{" are joined by a
// comma with any white space around it.
std::vector<std::string_view> SplitRows(std::string_view inner) {
  // For "{1,2} , {3,4}" the caller passes "1,2} , {3,4", and the rows become "1,2" and "3,4". The
  // views point into the caller's text.
  std::vector<std::string_view> rows;
  size_t start = 0;
  for (size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] != '}') continue;
    size_t j = i + 1;
    while (j < inner.size() && IsRegexSpace(inner[j])) ++j;
    if (j >= inner.size() || inner[j] != ',') continue;
    ++j;
    while (j < inner.size() && IsRegexSpace(inner[j])) ++j;
    if (j >= inner.size() || inner[j] != '{') continue;
    rows.push_back(inner.substr(start, i - start));
    start = j + 1;
    // Stops on the '{', so that the loop's ++i lands on the first character of the next row.
    i = j;
  }
  // The last row has no joint after it and is added here, so the result holds at least one row
  // even for empty input.
  rows.push_back(inner.substr(start));
  return rows;
}

Dyn ParseRank2(std::string_view text, const TypeMeta& arrayType) {
  const size_t open = text.find('{');
  const size_t close = text.rfind('}');
  if (open == std::string_view::npos || close == std::string_view::npos || open > close)
    return Dyn();
  const ArrayOps* ops = arrayType.GetArrayOps();
  if (ops == nullptr)
    throw NotSupportedException("Arrays of " + arrayType.FullName() + " cannot be made.");
  const TypeMeta& element = *arrayType.ElementType();
  const auto rows = SplitRows(text.substr(open + 1, close - open - 1));
  Ref<Object> array;
  int32_t columns = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    const auto items = detail::SplitDropEmpty(rows[r], ',');
    // The first row fixes the column count. A shorter later row leaves its remaining cells as
    // create made them: "{1,2},{3}" gives a 2 by 2 array whose last cell is not set.
    if (array == nullptr) {
      columns = static_cast<int32_t>(items.size());
      const int32_t lengths[] = {static_cast<int32_t>(rows.size()), columns};
      array = ops->create(std::span<const int32_t>(lengths));
    }
    // Without this check the flat index below would run into the next row: with 2 columns, row 1
    // column 2 is index 4, which belongs to row 2 column 0.
    if (static_cast<int32_t>(items.size()) > columns) throw IndexOutOfRangeException();
    for (size_t c = 0; c < items.size(); ++c) {
      ops->set(*array, static_cast<int32_t>(r) * columns + static_cast<int32_t>(c),
               Parser::StringToObject(Str(items[c]), element));
    }
  }
  return Dyn(array);
}

struct ParseCandidate {
  bool isDecimal;
  PrimitiveId id;
};

// The order in which the scalar types are tried.
constexpr std::array<ParseCandidate, 13> kParseOrder = {{
    {false, PrimitiveId::Int32},
    {false, PrimitiveId::UInt32},
    {false, PrimitiveId::Int16},
    {false, PrimitiveId::UInt16},
    {false, PrimitiveId::UInt8},
    {false, PrimitiveId::Int8},
    {false, PrimitiveId::Bool},
    {false, PrimitiveId::Int64},
    {false, PrimitiveId::UInt64},
    {false, PrimitiveId::Char16},
    {true, PrimitiveId::Bool},  // the decimal type
    {false, PrimitiveId::Float32},
    {false, PrimitiveId::Float64},
}};

// The caller has made sure of rank 1 or 2, array operations and a non-null object. A null element
// adds nothing between its commas.
std::string JoinArray(const Dyn& obj, const TypeMeta& type) {
  const ArrayOps& ops = *type.GetArrayOps();
  const Object& array = *obj.ObjectRef();
  std::string out;
  if (type.ArrayRank() == 1) {
    const int32_t n = ops.count(array);
    for (int32_t i = 0; i < n; ++i) {
      if (i > 0) out.push_back(',');
      out.append(Parser::ObjectToString(ops.get(array, i)).view());
    }
    return out;
  }
  const int32_t rows = ops.length(array, 0);
  const int32_t columns = ops.length(array, 1);
  for (int32_t r = 0; r < rows; ++r) {
    if (r > 0) out.push_back(',');
    out.push_back('{');
    for (int32_t c = 0; c < columns; ++c) {
      if (c > 0) out.push_back(',');
      out.append(Parser::ObjectToString(ops.get(array, r * columns + c)).view());
    }
    out.push_back('}');
  }
  return out;
}

// The decimals of "F" / "Fn" (either case), or -1 for other formats.
int FixedDecimals(std::string_view format) {
  // "F" gives 2, "f0" gives 0 and "F12" gives 12. "F123" gives -1 because of the length limit and
  // is left to the general formatter.
  if (format.empty() || (format[0] != 'F' && format[0] != 'f')) return -1;
  if (format.size() == 1) return 2;
  if (format.size() > 3) return -1;
  int n = 0;
  for (char c : format.substr(1)) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

namespace detail {

std::vector<std::string_view> SplitListText(std::string_view text) {
  return SplitKeepEmpty(text, ',');
}

void ThrowNullListItem(const TypeMeta& elementType) {
  throw ArgumentNullException(
      "item", "A null item cannot be added to a list of " + elementType.FullName() + ".");
}

}  // namespace detail

// Returns a counted reference, so a converter stays alive while in use even if RegistParser
// replaces it meanwhile. The lock is released on return, before the converter runs: ListParser
// calls back into Parser and would otherwise lock the shared mutex twice on one thread.
Ref<Parser::ParserAdapter> Parser::FindParser(const TypeMeta* type) {
  ParserState& s = State();
  const bool scalar = type->IsPrimitive() || type->IsEnum() || type->IsString();
  if (scalar && !s.scalarConverters.load(std::memory_order_acquire)) return nullptr;
  std::shared_lock<std::shared_mutex> g(s.lock);
  Ref<ParserAdapter> found;
  s.parsers.TryGetValue(type, found);
  return found;
}

Dyn Parser::StringToObject(const Str& text, const TypeMeta* type) {
  if (type == nullptr) {
    if (text.IsNullOrEmpty()) return Dyn();
    throw ArgumentNullException("type");
  }
  return StringToObject(text, *type);
}

Dyn Parser::StringToObject(const Str& text, const TypeMeta& type) {
  // Empty text ends here, before the converters are asked, so "" read as a list gives null and not
  // an empty list.
  if (text.IsNullOrEmpty()) return Dyn();
  if (const Ref<ParserAdapter> parser = FindParser(&type)) {
    Dyn value = parser->StringToObject(text);
    if (!value.IsNull()) return value;
  }
  // Every primitive type is one of the scalar candidates below.
  if (type.IsPrimitive()) return PrimitiveFromText(text.view(), type);
  if (type.IsArray()) {
    if (type.ArrayRank() == 1) return ParseRank1(text.view(), type);
    if (type.ArrayRank() == 2) return ParseRank2(text.view(), type);
    return Dyn();
  }
  if (type.IsEnum()) {
    try {
      return type.ParseEnum(text.view(), true);
    } catch (const std::exception&) {
      return Dyn();  // an unknown name is no value, not a failure
    }
  }
  if (type.IsAssignableFrom(StringType())) return Dyn(text);
  // Past the text rule, only a scalar type itself is assignable from a
  // scalar type, so the candidates are tried by identity.
  static const std::array<const TypeMeta*, 13> candidates = [] {
    // Entry i must describe the same type as kParseOrder[i], since the loop below uses one index
    // for both.
    std::array<const TypeMeta*, 13> out{};
    for (size_t i = 0; i < kParseOrder.size(); ++i)
      out[i] = kParseOrder[i].isDecimal ? &TypeOf<Decimal>() : &PrimitiveType(kParseOrder[i].id);
    return out;
  }();
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (candidates[i] != &type) continue;
    if (kParseOrder[i].isDecimal) return ToDyn(Decimal::Parse(text.view()));
    return PrimitiveFromText(text.view(), PrimitiveType(kParseOrder[i].id));
  }
  return Dyn();
}

Str Parser::ObjectToString(const Dyn& obj) {
  if (obj.IsNull()) return Str::Empty();
  const TypeMeta& type = *obj.Type();
  if (const Ref<ParserAdapter> parser = FindParser(&type)) {
    Str text = parser->ObjectToString(obj);
    if (!text.IsNull()) return text;
  }
  if (type.IsArray() && (type.ArrayRank() == 1 || type.ArrayRank() == 2) &&
      type.GetArrayOps() != nullptr && obj.ObjectRef() != nullptr) {
    return Str(JoinArray(obj, type));
  }
  if (type.IsEnum()) return type.EnumName(obj.Signed());
  if (obj.IsPrimitive() &&
      (obj.Primitive() == PrimitiveId::Float32 || obj.Primitive() == PrimitiveId::Float64)) {
    ParserState& s = State();
    int decimals;
    std::string format;
    {
      // Both fields are read under one lock so that they come from the same SetFloatFormat call.
      // The formatting runs on local copies after the lock is released.
      std::shared_lock<std::shared_mutex> g(s.lock);
      decimals = s.floatDecimals;
      if (decimals < 0) format = s.floatFormat;
    }
    // Two decimals by default: a clone turns 1/3 into 0.33, and battle
    // values computed from cloned data depend on it. Kept for result parity.
    if (decimals >= 0) return Str(FormatFixed(obj.Double(), decimals));
    std::string out;
    FormatArg(obj.Double()).AppendTo(out, format);
    return Str(std::move(out));
  }
  if (&type == &TypeOf<Decimal>()) return Str(DynCast<Decimal>(obj).ToString());
  Str text = obj.ToString();
  return text.IsNull() ? Str::Empty() : text;
}

void Parser::RegistParser(Ref<ParserAdapter> parser) {
  if (parser == nullptr) throw ArgumentNullException("parser");
  ParserState& s = State();
  const TypeMeta& type = *parser->ParserType;
  std::unique_lock<std::shared_mutex> g(s.lock);
  s.Put(std::move(parser));
  // The flag is raised after Put and inside the lock, so a thread that sees true also finds the
  // converter. It is never lowered: one scalar converter sends all scalar types through the
  // registry from then on.
  if (type.IsPrimitive() || type.IsEnum() || type.IsString())
    s.scalarConverters.store(true, std::memory_order_release);
}

bool Parser::HasScalarParsers() {
  return State().scalarConverters.load(std::memory_order_acquire);
}

std::string Parser::FloatFormat() {
  ParserState& s = State();
  std::shared_lock<std::shared_mutex> g(s.lock);
  return s.floatFormat;
}

void Parser::SetFloatFormat(std::string_view format) {
  const int decimals = FixedDecimals(format);
  // Formats other than the "F" forms are tried on 0.5 before anything is locked or stored, so a
  // rejected format leaves the current one in force.
  if (decimals < 0) {
    std::string probe;
    FormatArg(0.5).AppendTo(probe, format);  // throws FormatException when it does not apply
  }
  ParserState& s = State();
  std::unique_lock<std::shared_mutex> g(s.lock);
  s.floatFormat = std::string(format);
  s.floatDecimals = decimals;
}

bool Parser::TryConvertTo(const Dyn& src, const TypeMeta& targetType, Dyn& target) {
  if (targetType.IsInstance(src)) {
    target = src;
    return true;
  }
  // The null test must come first, because src.Type() is dereferenced in the same condition.
  if (!src.IsNull() && targetType.IsPrimitive() && src.Type()->IsPrimitive()) {
    try {
      target = ConvertTo(src, targetType);
      return true;
    } catch (const std::exception&) {
    }
  }
  // Also reached when ConvertTo throws, so a failed call leaves no earlier value in target.
  target = Dyn();
  return false;
}

bool Parser::TryConvertTo(const Dyn& src, const TypeMeta& targetType) {
  Dyn ignored;
  return TryConvertTo(src, targetType, ignored);
}

}  // namespace CommonLang
