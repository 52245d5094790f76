// Reads arbitrary bytes as a custom chat payload, as a chat client does
// with what other players send. Reading must never throw; a payload that
// reads must write back within the size cap and read again alike
// (forwarding), and a position that reads must be made again alike from
// its own values.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "ui/panels/chat_custom_data.h"

namespace {

const ChatCustomData::SharePos* ChatFuzzPos(const ChatCustomData& data) {
  return dynamic_cast<const ChatCustomData::SharePos*>(data.customInfo.get());
}

bool ChatFuzzSame(const ChatCustomData& a, const ChatCustomData& b) {
  if (a.type != b.type || a.content != b.content) return false;
  const auto* pa = ChatFuzzPos(a);
  const auto* pb = ChatFuzzPos(b);
  if (pa == nullptr || pb == nullptr) return pa == pb;
  return pa->x == pb->x && pa->y == pb->y && pa->desc == pb->desc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::shared_ptr<ChatCustomData> read = ChatCustomData::parseCustomData(text);
  if (read == nullptr) return 0;
  if (read->customInfo != nullptr && read->type != ChatCustomData::TYPE_POS)
    tolvane_fuzz::Fail("chat payload", "another kind got a position");

  const std::string written = read->toJsonString();
  if (written.size() > ChatCustomData::kMaxJsonBytes)
    tolvane_fuzz::Fail("chat payload", "written back beyond the cap");
  const std::shared_ptr<ChatCustomData> again = ChatCustomData::parseCustomData(written);
  if (again == nullptr) tolvane_fuzz::Fail("chat payload", "written back, it reads as none");
  if (!ChatFuzzSame(*read, *again)) tolvane_fuzz::Fail("chat payload", "written back, it reads otherwise");

  if (const auto* pos = ChatFuzzPos(*read)) {
    const auto made = ChatCustomData::createSharePos(pos->x, pos->y, pos->desc);
    if (made->content.size() <= ChatCustomData::kMaxContentBytes) {
      const auto remade = ChatCustomData::parseCustomData(made->toJsonString());
      const auto* back = remade != nullptr ? ChatFuzzPos(*remade) : nullptr;
      if (back == nullptr || back->x != pos->x || back->y != pos->y || back->desc != pos->desc)
        tolvane_fuzz::Fail("chat payload", "a position made from read values reads otherwise");
    }
  }
  return 0;
}
