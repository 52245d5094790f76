#pragma once

// The chat-look rows of the chat UI tests, through ConfigTools' script
// hooks: ids 7301 to 7304 with codes "{7301}"... and pictures
// "Picture_7301"...; 7301 and 7302 in group 1, 7304 in group 3, 7303 in
// no listed group. The rows are cached for the whole process, so every
// chat test that needs chat-look rows uses these.

#include <cstdint>
#include <string>

#include "base/lang/list.h"
#include "base/lang/str.h"
#include "config/config_params.h"
#include "config/config_tools.h"

namespace ChatMarkupTesting {

inline constexpr int32_t kFirstLook = 7301;
inline constexpr int32_t kLastLook = 7304;

inline int32_t LookGroupOf(int32_t id) {
  return id <= 7302 ? 1 : id == 7303 ? 2 : 3;
}

// Installs the hooks while it lives.
class Looks {
 public:
  Looks() {
    ConfigTools::SetChatLookConfigParam = [](int32_t cid, CommonLang::Ref<ChatLookConfigParam> row) {
      if (cid < kFirstLook || cid > kLastLook) return;
      Fill(cid, *row);
    };
    ConfigTools::SetChatLookConfigParamByEmojiID = [](CommonLang::Str code,
                                                      CommonLang::Ref<ChatLookConfigParam> row) {
      for (int32_t id = kFirstLook; id <= kLastLook; ++id)
        if (code.str() == "{" + std::to_string(id) + "}") Fill(id, *row);
    };
    ConfigTools::GetAllChatLookIdList = [] {
      auto ids = std::make_shared<CommonLang::List<int32_t>>();
      for (int32_t id = kFirstLook; id <= kLastLook; ++id) ids->Add(id);
      return ids;
    };
    ConfigTools::GetChatLookGroupList = [] {
      auto groups = std::make_shared<CommonLang::List<int32_t>>();
      groups->Add(1);
      groups->Add(3);
      groups->Add(4);  // a group without rows
      return groups;
    };
  }
  ~Looks() {
    ConfigTools::SetChatLookConfigParam = nullptr;
    ConfigTools::SetChatLookConfigParamByEmojiID = nullptr;
    ConfigTools::GetAllChatLookIdList = nullptr;
    ConfigTools::GetChatLookGroupList = nullptr;
  }
  Looks(const Looks&) = delete;
  Looks& operator=(const Looks&) = delete;

 private:
  static void Fill(int32_t id, ChatLookConfigParam& row) {
    row.ID = id;
    row.ChatLookType = 1;
    row.ChatLookGroup = LookGroupOf(id);
    row.EmojiID = "{" + std::to_string(id) + "}";
    row.ChatPictureID = "Picture_" + std::to_string(id);
  }
};

}  // namespace ChatMarkupTesting
