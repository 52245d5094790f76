// Opens damaged chat store files as a chat login does. The input is the
// SQLite file "IMDataBase" of chat user 42: it is opened, every table's
// columns are checked (a legacy table that ends early migrated, any other
// form refused), and then every table is read by column position as the
// client reads it, each session's messages too, and one message written
// and read back. A closed store, a failed statement or a skipped row are
// the store's refusals (DBException); anything else is a finding.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "im/core/application_entity.h"
#include "im/core/file_tools.h"
#include "im/core/im_channel_entity.h"
#include "im/core/im_user_entity.h"
#include "im/core/mail_entity.h"
#include "im/core/message.h"
#include "im/store/db_manager.h"
#include "platform/engine/screen.h"

namespace {

namespace fs = std::filesystem;
using CommonLang::Ref;

fs::path gStoreFuzzRoot;

// Runs `read`; the store's refusals end it quietly.
template <class F>
void StoreFuzzRead(F&& read) {
  try {
    read();
  } catch (const DBException& e) {
    tolvane_fuzz::CheckRefusal("store", e);
  }
}

void StoreFuzzReadAll(DBManager& store) {
  DBEntityList<IMChannelEntity> sessions;
  StoreFuzzRead([&] { sessions = store.GetAllChannelEntitys(); });
  if (sessions != nullptr) {
    int32_t seen = 0;
    for (const Ref<IMChannelEntity>& session : *sessions) {
      if (++seen > 8) break;
      StoreFuzzRead([&] { store.getSessionAllChatMessage(session->channelId); });
      StoreFuzzRead([&] { store.getSessionChatMessagesBeforeTime(session->channelId, INT64_MAX, 0, 30); });
      StoreFuzzRead([&] { store.getSessionChatMessagesAfterTime(session->channelId, INT64_MIN, 0, 30); });
      StoreFuzzRead([&] { store.GetChannelEntity(session->channelId); });
    }
  }
  StoreFuzzRead([&] { store.getAllUsers(); });
  StoreFuzzRead([&] { store.GetFriends(); });
  StoreFuzzRead([&] { store.getBlacks(); });
  StoreFuzzRead([&] { store.GetUserEntityByGameUserId(700); });
  StoreFuzzRead([&] { store.getAllMails(); });
  StoreFuzzRead([&] { store.getUnreadMails(0, 30); });
  StoreFuzzRead([&] { store.getMailsByFlag(1, 0, -1); });
  for (int32_t type = 0; type < 3; ++type) StoreFuzzRead([&] { store.getApplications(type); });
  StoreFuzzRead([&] { store.GetMessage(CommonLang::Str("m-1")); });

  // A write that succeeds reads back as written.
  auto message = CommonLang::New<Message>();
  message->messageId = "fuzz-written";
  message->channelId = "fuzz";
  message->messageTime = 5;
  message->content = "written";
  bool stored = false;
  StoreFuzzRead([&] {
    store.SaveMessage(message);
    stored = true;
  });
  if (!stored) return;
  StoreFuzzRead([&] {
    const Ref<Message> back = store.GetMessage(message->messageId);
    if (back != nullptr && back->content.str() != "written") tolvane_fuzz::Fail("store", "a written message reads back changed");
  });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  gStoreFuzzRoot = fs::temp_directory_path() / ("tolvane-chat-store-fuzz-" + std::to_string(::getpid()));
  fs::remove_all(gStoreFuzzRoot);
  fs::create_directories(gStoreFuzzRoot);
  tolvane_fuzz::RemoveAtExit(gStoreFuzzRoot);
  Platform::Engine::Application::SetPersistentDataPath(gStoreFuzzRoot.string());
  FileTools::InitlizedUserFilePath(42);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path file = fs::path(FileTools::Path_DB().str()) / "IMDataBase";
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(file.string() + suffix, ec);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  {
    const Ref<DBManager> store = DBManager::GetInstance();
    store->SetLoginUserIdGetter([] { return int64_t{42}; });
    store->CreateDB();
    if (store->Connecting()) StoreFuzzReadAll(*store);
  }
  DBManager::ResetForTests();
  if (DBManager::OpenConnectionsForTests() != 0) tolvane_fuzz::Fail("store", "a connection was left open");
  return 0;
}
