/*
 * Turns editor messages into Base64 text and back, with XML in UTF-8 as the form between. Encoding
 * writes the object as XML, drops the declaration and encodes the bytes. Decoding reverses these
 * steps, but reads the root's type and checks it against a fixed list before it builds the object.
 * Both directions therefore depend on the root element carrying a "type" attribute.
 */
#include "zone/editor/editor_message_decoder.h"

#include <array>

#include "base/binding/type_meta.h"
#include "base/binding/xml_util.h"
#include "base/ext/c_utils.h"
#include "base/lang/exceptions.h"
#include "zone/editor/base64_internal.h"
#include "zone/editor/editor_messages.h"

namespace CommonAI::Zone::ZoneEditor {

using CommonLang::Ref;
using CommonLang::XmlUtil;

namespace {

class TextWriter : public pugi::xml_writer {
 public:
  // Appends because pugixml may deliver one print in several chunks.
  void write(const void* data, size_t size) override {
    out.append(static_cast<const char*>(data), size);
  }
  std::string out;
};

// The table is built on the first call and then shared. A new message type must be added here,
// with the array size raised to match, or DecodeMessage will refuse it. Raising the size alone
// would leave null entries.
const std::array<const CommonLang::TypeMeta*, 24>& MessageTypes() {
  static const std::array<const CommonLang::TypeMeta*, 24> types = {
      &RspEditorState::StaticType(),
      &RspTerrainBrushChanged::StaticType(),
      &RspOnObjectSelected::StaticType(),
      &RspObjectPositionChanged::StaticType(),
      &RspObjectSizeChanged::StaticType(),
      &RspObjectDirectionChanged::StaticType(),
      &RspPointLinkChanged::StaticType(),
      &RspZoneFlagChanged::StaticType(),
      &RspZoneFlagBathChanged::StaticType(),
      &RspCameraChanged::StaticType(),
      &MsgSetScene::StaticType(),
      &MsgPutUnit::StaticType(),
      &MsgPutItem::StaticType(),
      &MsgPutPoint::StaticType(),
      &MsgPutRegion::StaticType(),
      &MsgPutDecoration::StaticType(),
      &MsgPutArea::StaticType(),
      &MsgRemoveObject::StaticType(),
      &MsgRenameObject::StaticType(),
      &MsgSelectObject::StaticType(),
      &MsgShowTerrain::StaticType(),
      &MsgLocateCamera::StaticType(),
      &MsgSetTerrainBrush::StaticType(),
      &MsgSetEditorMode::StaticType(),
  };
  return types;
}

}  // namespace

// Compares descriptor addresses, so only the listed classes themselves match; a class derived from
// one does not.
bool EditorMessageDecoder::IsMessageType(const CommonLang::TypeMeta& type) {
  for (const auto* t : MessageTypes())
    if (t == &type) return true;
  return false;
}

// Throws on a null message but doesn't consult the type list, so an object of an unlisted type can
// be encoded yet is refused by DecodeMessage.
std::string EditorMessageDecoder::EncodeMessage(const Ref<CommonLang::Object>& msg) {
  if (msg == nullptr) throw CommonLang::ArgumentNullException("msg");
  const Ref<CommonLang::XmlDocument> doc = XmlUtil::ObjectToXml(CommonLang::Dyn(msg));
  TextWriter w;
  for (const CommonLang::XmlNode& child : doc->children()) {
    // Leaves out the XML declaration, and the raw format adds no indentation or line breaks, so
    // the text holds little beyond the message itself.
    if (child.type() == pugi::node_declaration) continue;
    child.print(w, "", pugi::format_raw, pugi::encoding_utf8);
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(w.out.data());
  // The span only points into w.out, which has to stay alive and unchanged until the encoding is
  // done.
  return detail::EncodeBase64(std::span<const uint8_t>(bytes, w.out.size()));
}

Ref<CommonLang::Object> EditorMessageDecoder::DecodeMessage(std::string_view text) {
  // Malformed Base64 ends here with a FormatException, before any XML is parsed.
  const std::vector<uint8_t> bytes = detail::DecodeBase64(text);
  const CommonLang::Str xml = CommonLang::CUtils::UTF8.GetString(std::span<const uint8_t>(bytes));
  const Ref<CommonLang::XmlDocument> doc = XmlUtil::FromString(xml.view());
  const CommonLang::XmlNode root = doc->document_element();
  const CommonLang::TypeMeta* type = XmlUtil::GetTypeFromAttribute(root, "type");
  // The null test must come first, since the type is dereferenced next. Checking before
  // XmlToObject means a root of an unlisted type is never built; the error quotes the attribute,
  // which is empty when absent.
  if (type == nullptr || !IsMessageType(*type))
    throw CommonLang::FormatException("Not an editor message: \"" +
                                      std::string(root.attribute("type").value()) + "\"");
  // Passes on the type just checked, so the object is built as that type.
  return XmlUtil::XmlToObject(type, doc, nullptr).ObjectRef();
}

}  // namespace CommonAI::Zone::ZoneEditor
