/*
 * Converts custom chat payloads to and from JSON text. A position is JSON inside JSON:
 * createSharePos writes x, y and the description as text into content, and toJsonString wraps that
 * text as a string of the outer object. parseCustomData goes the other way, with ChatInt and
 * ChatText checking each value and ChatReadSharePos opening the inner text. The ordered JSON type
 * keeps keys in the order they are set, so equal payloads give equal text.
 */
#include "ui/panels/chat_custom_data.h"

#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "base/files/json_reader.h"

namespace {

using ChatJson = nlohmann::ordered_json;

// The parsed text, or a discarded value (also for one nested too deep);
// never throws on bad input.
ChatJson ChatParse(std::string_view text) { return CommonLang::JsonReader::TryParse<ChatJson>(text); }

// Gives a value only for an integer that fits 32 bits. A literal 1.0 is a float to the JSON
// library and reads as none.
std::optional<int32_t> ChatInt(const ChatJson& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  // The library stores non-negative literals as unsigned, so they get their own check before any
  // cast: 2147483647 passes and 2147483648 is refused. Negative ones go through the signed branch
  // below, down to -2147483648.
  if (it->is_number_unsigned()) {
    const uint64_t value = it->get<uint64_t>();
    if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
    return static_cast<int32_t>(value);
  }
  const int64_t value = it->get<int64_t>();
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(value);
}

// The pointer refers to the string inside `object`, so it is valid only while that JSON value
// lives; callers copy the text before then.
const std::string* ChatText(const ChatJson& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

ChatJson ChatSharePosJson(const ChatCustomData::SharePos& pos) {
  ChatJson json = ChatJson::object();
  json["x"] = pos.x;
  json["y"] = pos.y;
  json["desc"] = pos.desc;
  return json;
}

std::string ChatDump(const ChatJson& json) {
  // Replacing bad UTF-8 keeps a locally made text from throwing.
  return json.dump(-1, ' ', /*ensure_ascii=*/true, ChatJson::error_handler_t::replace);
}

std::shared_ptr<ChatCustomData::SharePos> ChatReadSharePos(const std::string& content) {
  const ChatJson json = ChatParse(content);
  if (!json.is_object()) return nullptr;
  const std::optional<int32_t> x = ChatInt(json, "x");
  const std::optional<int32_t> y = ChatInt(json, "y");
  const std::string* desc = ChatText(json, "desc");
  if (!x || !y || desc == nullptr) return nullptr;
  auto pos = std::make_shared<ChatCustomData::SharePos>();
  pos->x = *x;
  pos->y = *y;
  pos->desc = *desc;
  return pos;
}

}  // namespace

std::shared_ptr<ChatCustomData> ChatCustomData::createSharePos(int32_t x, int32_t y, std::string_view desc) {
  SharePos pos;
  pos.x = x;
  pos.y = y;
  pos.desc = std::string(desc);
  auto data = std::make_shared<ChatCustomData>();
  data->type = TYPE_POS;
  data->content = ChatDump(ChatSharePosJson(pos));
  return data;
}

std::shared_ptr<ChatCustomData> ChatCustomData::parseCustomData(std::string_view jsonText) noexcept {
  // The size test comes before parsing, so oversized text costs no parse.
  if (jsonText.size() > kMaxJsonBytes) return nullptr;
  try {
    const ChatJson json = ChatParse(jsonText);
    if (!json.is_object()) return nullptr;
    const std::optional<int32_t> type = ChatInt(json, "type");
    const std::string* content = ChatText(json, "content");
    // The limit counts decoded bytes. Escaping makes at most 6 characters of one byte, so 1024
    // bytes of content write back as at most 6144, and the description inside it stays below that
    // again. Together they remain under 12288, which leaves room for keys and numbers within
    // 16384.
    if (!type || content == nullptr || content->size() > kMaxContentBytes) return nullptr;
    auto data = std::make_shared<ChatCustomData>();
    data->type = *type;
    data->content = *content;
    // The position comes from content alone; an incoming "customInfo" key is ignored. Other types
    // keep their payload with customInfo empty.
    if (data->type == TYPE_POS) data->customInfo = ChatReadSharePos(data->content);
    return data;
  } catch (const std::exception&) {
    return nullptr;  // out of memory while reading: the payload is lost, not the chat list
  }
}

std::string ChatCustomData::toJsonString() const {
  ChatJson json = ChatJson::object();
  json["type"] = type;
  json["content"] = content;
  // The cast gives null both for an empty customInfo and for another kind, and either is written
  // as JSON null.
  const auto* pos = dynamic_cast<const SharePos*>(customInfo.get());
  json["customInfo"] = pos != nullptr ? ChatSharePosJson(*pos) : ChatJson(nullptr);
  return ChatDump(json);
}

void ChatCustomData::invoke() {
  if (customInfo != nullptr) customInfo->invoke();
}
