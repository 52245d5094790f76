/*
 * Builds JSON text while keeping a typed record of the members for replay. AppendValue writes a
 * member through jsonWriter into builder, then stores it in values. A nested builder is written
 * from its own values: WriteRecorded picks the object, array, list or scalar form and can return
 * to AppendJson for deeper builders, with isWriting stopping cycles. The constructor opens the
 * brace, Finished closes it.
 */
#include "game_utils/client_json.h"

#include <utility>

#include "game_utils/fun.h"

namespace {

// Marks a builder whose members are being written, so that a builder
// reached again inside itself fails instead of recursing without end.
class ClientJsonWritingMark {
 public:
  explicit ClientJsonWritingMark(bool& flag) : mFlag(flag) {
    // A throw here skips this mark's destructor, so the flag stays set until the outer mark that
    // set it unwinds.
    if (mFlag)
      throw CommonLang::InvalidOperationException("ClientJson: a builder cannot contain itself");
    mFlag = true;
  }
  ~ClientJsonWritingMark() { mFlag = false; }
  ClientJsonWritingMark(const ClientJsonWritingMark&) = delete;
  ClientJsonWritingMark& operator=(const ClientJsonWritingMark&) = delete;

 private:
  bool& mFlag;
};

// Evaluated as an argument of Append, so a null array throws before the key reaches the text;
// later changes to the caller's array don't reach the record.
template <class T>
CommonLang::Ref<CommonLang::Array<T>> ClientJsonCopyOf(
    const CommonLang::Ref<CommonLang::Array<T>>& param) {
  if (param == nullptr) throw CommonLang::ArgumentNullException("param");
  return CommonLang::New<CommonLang::Array<T>>(param->Span());
}

template <class T>
bool ClientJsonIsAbsent(const T& value) {
  return CommonLang::IsNullValue(value);
}

}  // namespace

const char* ClientJson::TypeName(ValueType type) noexcept {
  static constexpr const char* kNames[] = {
      "int32",
      "bool",
      "float32",
      "float64",
      "int64",
      "string",
      "ClientJson",
      "int32[]",
      "bool[]",
      "string[]",
      "int64[]",
      "CommonLang.List`1[int32]",
      "CommonLang.List`1[string]",
      "CommonLang.List`1[bool]",
      "CommonLang.List`1[int64]",
      "CommonLang.List`1[ClientJson]",
  };
  // The table must keep the order of ValueType, as no bounds check is made: IntArray is 7 and
  // gives "int32[]".
  return kNames[static_cast<size_t>(type)];
}

ClientJson::ClientJson() : jsonWriter(builder) {
  jsonWriter.WriteObjectStart();
}

void ClientJson::WritePropertyName(const Str& key) {
  if (key.IsNull()) throw CommonLang::ArgumentNullException("key");
  jsonWriter.WritePropertyName(key.view());
}

ClientJson& ClientJson::AppendValue(const Str& key, ValueInfo info) {
  WritePropertyName(key);
  // Clear leaves this flag alone; it turns true again here, once a name has been accepted.
  isSupport = true;
  if (std::visit([](const auto& v) { return ClientJsonIsAbsent(v); }, info.value)) {
    LogUnsupported(TypeName(info.type));
    return *this;
  }
  {
    // Marks this builder during the write, so a.Append("x", a) throws when AppendJson tries to
    // mark a second time.
    const ClientJsonWritingMark mark(isWriting);
    WriteRecorded(info);
  }
  values.Add(key, std::move(info));
  return *this;
}

ClientJson& ClientJson::AppendUnsupported(const Str& key, const std::string& typeName) {
  WritePropertyName(key);
  LogUnsupported(typeName);
  return *this;
}

void ClientJson::LogUnsupported(std::string_view typeName) {
  isSupport = false;
  Fun::LogErr(std::string("不支持的类型: type = ").append(typeName));
}

ClientJson& ClientJson::AppendIntArray(const Str& key,
                                       const Ref<CommonLang::Array<int32_t>>& param) {
  return Append(key, ClientJsonCopyOf(param));
}

ClientJson& ClientJson::AppendBoolArray(const Str& key, const Ref<CommonLang::Array<bool>>& param) {
  return Append(key, ClientJsonCopyOf(param));
}

ClientJson& ClientJson::AppendStringArray(const Str& key,
                                          const Ref<CommonLang::Array<Str>>& param) {
  return Append(key, ClientJsonCopyOf(param));
}

void ClientJson::AppendJson(const Ref<ClientJson>& cJson) {
  if (cJson == nullptr) throw CommonLang::ArgumentNullException("cJson");
  // The mark ends with this call, so one builder may appear twice side by side, just not inside
  // itself. Names and values go to this builder's writer; cJson's own text is not read.
  const ClientJsonWritingMark mark(cJson->isWriting);
  jsonWriter.WriteObjectStart();
  for (const auto& member : cJson->values) {
    WritePropertyName(member.Key);
    WriteRecorded(member.Value);
  }
  jsonWriter.WriteObjectEnd();
}

void ClientJson::WriteRecorded(const ValueInfo& info) {
  std::visit(
      [this](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, Ref<ClientJson>>) {
          AppendJson(v);
        } else if constexpr (client_json_detail::ArrayRefOf<V>::value) {
          AppendArray(v);
        } else if constexpr (client_json_detail::ListRefOf<V>::value) {
          AppendList(v);
        } else {
          // A float's round-trip text parses back to the same float, so
          // writing its text parsed again is writing its widening.
          WriteElement(v);
        }
      },
      info.value);
}

void ClientJson::WriteElement(const Str& value) {
  // AppendValue stops a null text member earlier, so this throw concerns elements, after the
  // opening bracket was written.
  if (value.IsNull()) throw CommonLang::ArgumentNullException("element");
  jsonWriter.WriteString(value.view());
}

ClientJson& ClientJson::Finished() {
  jsonWriter.WriteObjectEnd();
  return *this;
}

void ClientJson::Clear() {
  // An empty builder that was finished therefore stays "{}" and is not reopened.
  if (values.Count() == 0) return;
  builder.clear();
  values.Clear();
  jsonWriter.Reset();
  jsonWriter.WriteObjectStart();
}
