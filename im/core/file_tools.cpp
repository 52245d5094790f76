/*
 * Works out the four chat paths for one user in a local record, makes their folders on disk and
 * only then publishes the record, so a getter returns either empty text or a folder that was made.
 * The getters share one locked record with InitlizedUserFilePath and Clear. Each getter call reads
 * one path, so two calls around a user change can return folders of different users.
 */
#include "im/core/file_tools.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "platform/engine/screen.h"

using CommonLang::Str;

namespace file_tools_internal {

struct Paths {
  Str im = Str::Empty();
  Str user = Str::Empty();
  Str db = Str::Empty();
  Str files = Str::Empty();
};

std::mutex gLock;
Paths gPaths;

Str Read(Str Paths::*which) {
  const std::lock_guard<std::mutex> lock(gLock);
  return gPaths.*which;
}

void MakeFolder(const std::string& path) {
  std::error_code error;
  // Missing parents are made too, and a folder that is already there is no error, so a second
  // login of the same user passes.
  std::filesystem::create_directories(path, error);
  if (error)
    throw CommonLang::IOException("cannot create the folder " + path + ": " + error.message());
}

}  // namespace file_tools_internal

Str FileTools::Path_IM() {
  return file_tools_internal::Read(&file_tools_internal::Paths::im);
}
Str FileTools::Path_User() {
  return file_tools_internal::Read(&file_tools_internal::Paths::user);
}
Str FileTools::Path_DB() {
  return file_tools_internal::Read(&file_tools_internal::Paths::db);
}
Str FileTools::Path_Files() {
  return file_tools_internal::Read(&file_tools_internal::Paths::files);
}

void FileTools::InitlizedUserFilePath(int64_t userId) {
  file_tools_internal::Paths next;
  const std::filesystem::path root(Platform::Engine::Application::PersistentDataPath());
  next.im = Str((root / "IM").generic_string() + "/");
  Fun::OutputLog(1, "IM.FileTools  Path_IM = " + next.im.str());
  // For user 42 this gives IM/42/, and below it IM/42/DB/ and IM/42/files/.
  next.user = Str(next.im.str() + std::to_string(userId) + "/");
  next.db = next.user + "DB/";
  next.files = next.user + "files/";
  {
    // The old user's paths go first, so a failure leaves none behind.
    const std::lock_guard<std::mutex> lock(file_tools_internal::gLock);
    file_tools_internal::gPaths = file_tools_internal::Paths();
  }
  // The lock is free during the disk work; getters return empty text until the swap below.
  for (const Str* path : {&next.im, &next.user, &next.db, &next.files})
    file_tools_internal::MakeFolder(path->str());
  const std::lock_guard<std::mutex> lock(file_tools_internal::gLock);
  file_tools_internal::gPaths = std::move(next);
}

void FileTools::Clear() {
  const std::lock_guard<std::mutex> lock(file_tools_internal::gLock);
  file_tools_internal::gPaths = file_tools_internal::Paths();
}
