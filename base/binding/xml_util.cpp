// XmlUtil: document input and output and the attribute and child lookups.
// The binding itself is in xml_util_binding.cpp.

#include "base/binding/xml_util.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "base/binding/binding_internal.h"
#include "base/io/file_stream.h"
#include "base/io/resource.h"
#include "base/log/logger_factory.h"

namespace CommonLang {
namespace {

// Comments, declarations and processing instructions stay nodes (a
// comment takes an array slot); whitespace-only text is dropped.
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_comments | pugi::parse_declaration | pugi::parse_pi;

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

void CheckParsed(const pugi::xml_parse_result& result) {
  if (result.status == pugi::status_no_document_element)
    throw XmlException("Root element is missing.");
  if (!result) {
    throw XmlException(std::string(result.description()) + " at offset " +
                       std::to_string(result.offset) + ".");
  }
}

Ref<XmlDocument> Parse(const void* data, size_t size, pugi::xml_encoding encoding) {
  auto doc = New<XmlDocument>();
  CheckParsed(doc->load_buffer(data, size, kParseOptions, encoding));
  return doc;
}

// Bytes read from a stream; left uncleared until read, since a buffer the
// size of a file costs another pass over memory to clear first.
struct ReadBytes {
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
  size_t capacity = 0;

  void Reserve(size_t n) {
    if (n <= capacity) return;
    auto bigger = std::make_unique_for_overwrite<uint8_t[]>(n);
    if (size > 0) std::memcpy(bigger.get(), data.get(), size);
    data = std::move(bigger);
    capacity = n;
  }
};

// A document parsed in place over the bytes it was read from, which it
// keeps: no second copy of the file for the parser.
struct OwnedDocument {
  ReadBytes bytes;
  XmlDocument doc;  // after the bytes, so it goes first
};

Ref<XmlDocument> ParseOwned(ReadBytes bytes) {
  auto owned = std::make_shared<OwnedDocument>();
  owned->bytes = std::move(bytes);
  CheckParsed(owned->doc.load_buffer_inplace(owned->bytes.data.get(), owned->bytes.size,
                                             kParseOptions, pugi::encoding_auto));
  return Ref<XmlDocument>(owned, &owned->doc);
}

ReadBytes ReadToEnd(Stream& input) {
  constexpr size_t kChunk = 16 * 1024;
  ReadBytes bytes;
  if (input.CanSeek()) {
    const int64_t left = input.Length() - input.Position();
    // One read more finds the end; a stream that grows meanwhile still
    // reads to its end below.
    if (left > 0 && left < (int64_t{1} << 31)) bytes.Reserve(static_cast<size_t>(left) + 1);
  }
  for (;;) {
    if (bytes.size == bytes.capacity) bytes.Reserve(bytes.size + std::max(kChunk, bytes.size));
    const size_t room = std::min<size_t>(bytes.capacity - bytes.size, INT32_MAX);
    const int32_t n = input.Read(std::span<uint8_t>(bytes.data.get() + bytes.size, room));
    if (n <= 0) return bytes;
    bytes.size += static_cast<size_t>(n);
  }
}

// Closes a stream when the scope ends, if asked to.
class CloseGuard {
 public:
  CloseGuard(Stream& stream, bool close) : mStream(stream), mClose(close) {}
  ~CloseGuard() {
    if (!mClose) return;
    try {
      mStream.Close();
    } catch (...) {  // a close failure never hides the operation's own result
    }
  }
  CloseGuard(const CloseGuard&) = delete;
  CloseGuard& operator=(const CloseGuard&) = delete;

 private:
  Stream& mStream;
  bool mClose;
};

class StringWriter : public pugi::xml_writer {
 public:
  void write(const void* data, size_t size) override {
    out.append(static_cast<const char*>(data), size);
  }
  std::string out;
};

std::string Serialise(const XmlDocument& doc, bool bom) {
  StringWriter w;
  if (bom) w.out = "\xEF\xBB\xBF";
  // Our own declaration always names the encoding actually written.
  w.out += kDeclaration;
  for (const XmlNode& child : doc.children()) {
    if (child.type() == pugi::node_declaration) continue;
    child.print(w, "  ", pugi::format_indent, pugi::encoding_utf8);
  }
  return w.out;
}

}  // namespace

Logger& XmlUtil::log() {
  static const Ref<Logger> s_log = LoggerFactory::GetLogger("XmlUtil");
  return *s_log;
}

Ref<XmlDocument> XmlUtil::LoadXML(const Str& path) {
  const Ref<Stream> input = Resource::LoadDataAsStream(path);
  if (input == nullptr) return nullptr;
  return LoadXML(*input, true);
}

Ref<XmlDocument> XmlUtil::LoadXML(std::span<const uint8_t> data) {
  return Parse(data.data(), data.size(), pugi::encoding_auto);
}

Ref<XmlDocument> XmlUtil::LoadXML(Stream& input, bool autoDisposeStream) {
  CloseGuard guard(input, autoDisposeStream);
  return ParseOwned(ReadToEnd(input));
}

Ref<XmlDocument> XmlUtil::FromString(std::string_view xmltext) {
  return Parse(xmltext.data(), xmltext.size(), pugi::encoding_utf8);
}

void XmlUtil::SaveXML(const std::string& path, const XmlDocument& xml) {
  FileStream output(path, FileMode::Create, FileAccess::Write);
  SaveXML(output, xml, true);
}

void XmlUtil::SaveXML(Stream& output, const XmlDocument& doc, bool autoDisposeStream) {
  CloseGuard guard(output, autoDisposeStream);
  const std::string text = Serialise(doc, true);
  output.Write(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  output.Flush();
}

void XmlUtil::SaveToXML(Stream& output, const Dyn& mData, bool autoDisposeStream) {
  CloseGuard guard(output, autoDisposeStream);
  const Ref<XmlDocument> doc = ObjectToXml(mData, Str());
  SaveXML(output, *doc, false);
}

std::string XmlUtil::ToString(const XmlDocument& doc) {
  return Serialise(doc, false);
}

Str XmlUtil::GetTextValue(const XmlNode& e) {
  const XmlNode first = e.first_child();
  if (first.type() != pugi::node_pcdata) return Str();
  return Str(first.value());
}

void XmlUtil::SetTypeToAttribute(XmlNode e, const char* name, const TypeMeta& type) {
  XmlNode(e).append_attribute(name).set_value(type.FullName().c_str());
}

const TypeMeta* XmlUtil::GetTypeFromAttribute(const XmlNode& e, const char* name,
                                              const TypeMeta* defaultType) {
  const pugi::xml_attribute attr = e.attribute(name);
  if (!attr || *attr.value() == '\0') return defaultType;
  const TypeMeta* type = ReflectionUtil::GetType(attr.value());
  return type != nullptr ? type : defaultType;
}

bool XmlUtil::TryGetAttribute(const XmlNode& e, const char* key, Str& value, bool NotNull) {
  const pugi::xml_attribute attr = e.attribute(key);
  if (!attr || (NotNull && *attr.value() == '\0')) {
    value = Str();
    return false;
  }
  value = Str(attr.value());
  return true;
}

Str XmlUtil::GetAttribute(const XmlNode& e, const char* key, bool NotNull) {
  Str value;
  TryGetAttribute(e, key, value, NotNull);
  return value;
}

XmlNode XmlUtil::FindChild(const XmlNode& e, std::string_view childName) {
  for (const XmlNode& child : e.children())
    if (detail::XmlNodeName(child) == childName) return child;
  return XmlNode();
}

}  // namespace CommonLang
