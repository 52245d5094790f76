#pragma once

// ChatCustomData: the payload of a custom chat message, carried as JSON
// text {"type", "content", "customInfo"} inside the message. Its one kind
// today is a shared map position (TYPE_POS), whose "content" is the JSON
// text {"x", "y", "desc"}.
//
// Payloads come from other players, so reading never throws: anything but
// an object with an integer "type" and a text "content" reads as none, and
// so does text beyond kMaxJsonBytes or a "content" beyond kMaxContentBytes.
// A position whose "content" does not read as one leaves customInfo empty.
// Any payload that was read writes back within kMaxJsonBytes and reads
// again alike, so forwarding re-writes only what was read.
//
// Threading: any thread, one caller per payload.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class ChatCustomData {
 public:
  static constexpr int32_t TYPE_POS = 1;
  static constexpr size_t kMaxJsonBytes = 16384;
  static constexpr size_t kMaxContentBytes = 1024;

  // The parsed data of a payload kind.
  class CustomInfo {
   public:
    virtual ~CustomInfo() = default;
    virtual void invoke() = 0;
  };

  class SharePos final : public CustomInfo {
   public:
    void invoke() override {}

    int32_t x = 0;
    int32_t y = 0;
    std::string desc;
  };

  // A position payload whose content is the JSON text of x, y and `desc`;
  // its customInfo stays empty.
  static std::shared_ptr<ChatCustomData> createSharePos(int32_t x, int32_t y, std::string_view desc);
  // Returns the payload read from `jsonText`, or null (see the top comment).
  static std::shared_ptr<ChatCustomData> parseCustomData(std::string_view jsonText) noexcept;

  // The payload as compact JSON, non-ASCII escaped; customInfo is null
  // unless it is a SharePos.
  std::string toJsonString() const;
  // Runs customInfo's invoke, if set.
  void invoke();

  int32_t type = 0;
  std::string content;
  std::shared_ptr<CustomInfo> customInfo;
};
