#pragma once

// What the chat benchmarks stand on: a folder of their own on disk and the
// chat store of one user with one session, as a chat login leaves it.
//
// Threading: the benchmark's thread only; no chat thread runs.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "base/lang/object.h"
#include "im/core/file_tools.h"
#include "im/core/im_channel_entity.h"
#include "im/core/im_event_manager.h"
#include "im/core/im_sdk_center.h"
#include "im/core/im_user_entity.h"
#include "im/store/db_manager.h"
#include "platform/engine/screen.h"

namespace ChatBench {

// The benchmarks' folders, removed when the program ends.
class FolderRoots {
 public:
  ~FolderRoots() {
    std::error_code ignored;
    for (const std::filesystem::path& root : mRoots) std::filesystem::remove_all(root, ignored);
  }
  void Add(const std::filesystem::path& root) { mRoots.insert(root); }

 private:
  std::set<std::filesystem::path> mRoots;
};

// An empty folder `name` under "tolvane-<bench>-<pid>" in the system's
// temporary folder, on disk, so the store's writes cost what they do.
inline std::filesystem::path Folder(std::string_view bench, std::string_view name) {
  static FolderRoots roots;
  const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                     ("tolvane-" + std::string(bench) + "-" + std::to_string(::getpid()));
  roots.Add(root);
  const std::filesystem::path folder = root / name;
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder);
  return folder;
}

// Chat user `self`'s store under `folder`, the facade's user set, with the
// world-type session `channelId` listing the user.
inline void OpenStore(const std::filesystem::path& folder, int64_t self, const char* channelId) {
  Platform::Engine::Application::SetPersistentDataPath(folder.string());
  IMSDKCenter::ThreadStartsForTests(false);
  auto user = CommonLang::New<IMUserEntity>();
  user->IMUserID = self;
  IMSDKCenter::Instance().InitIMUser(user);
  auto session = CommonLang::New<IMChannelEntity>();
  session->channelId = channelId;
  session->channelType = 1;
  session->addMember(self);
  DBManager::GetInstance()->SaveIMSession(session);
}

// Puts back what OpenStore set: the event queue, the facade, the files.
inline void CloseStore() {
  IMEventManager::GetInstance().ResetForTests();
  IMSDKCenter::Destroy();
  FileTools::Clear();
}

}  // namespace ChatBench
