// The file routines of Resource::ResMain: readability test, copy and HTTP
// download, one frame a wait. Each routine waits at least one frame before
// it ends, so a keyed start has recorded its key by the time the routine
// lets it go.

#include <atomic>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "base/files/whole_file_write.h"
#include "frame/coroutine_mgr.h"
#include "net/net_error.h"
#include "platform/engine/engine_log.h"
#include "platform/web/legacy_reader.h"
#include "platform/web/web_request.h"
#include "resources/res_main.h"

namespace Resource {

namespace {

using Platform::Engine::EngineLog;
using Platform::Engine::NextFrame;
using Platform::Engine::Routine;
using Platform::Web::LegacyReader;
using Platform::Web::WebRequest;

constexpr float kFilesDownloadTimeout = 10.0f;
constexpr float kFilesLongDownloadTimeout = 100.0f;
constexpr std::string_view kFilesConnectError = "Cannot connect to destination";

void FilesReleaseKey(const std::string& key) {
  if (CoroutineMgr* mgr = CoroutineMgr::Instance()) mgr->StopKeyCor(key);
}

// Runs a caller's callback; an exception it throws is logged, so the
// routine still ends the way it would have (and lets its key go).
template <class Fn, class... Args>
bool FilesCall(const Fn& fn, std::string_view where, Args&&... args) {
  if (!fn) return true;
  try {
    fn(std::forward<Args>(args)...);
    return true;
  } catch (...) {
    EngineLog::CurrentException(where);
    return false;
  }
}

// Writes `bytes` to `toPath` whole or not at all: into a temporary file
// beside it, which is then renamed over it; missing parent folders are
// made. Returns the failure text, empty on success.
std::string FilesWriteWhole(const std::string& toPath, std::string_view bytes) {
  const std::string failure = CommonLang::WriteFileWhole(toPath, bytes);
  return failure.empty() ? failure : "Cannot write file " + toPath + ": " + failure;
}

// The download of DownloadFile, Download and DownloadFileAsync.
// `errorFirst`: the error callback runs before the request is let go.
Routine FilesDownload(std::string key, std::string url, std::string toPath,
                      ResMain::DownloadProgressCallback progressCallback,
                      ResMain::DownloadErrorCallback netErrCallback, ResMain::FileCallback callback,
                      float timeoutSeconds, bool errorFirst) {
  std::shared_ptr<WebRequest> request;
  std::string error;
  try {
    request = WebRequest::Get(url, timeoutSeconds);
  } catch (const std::exception& e) {
    error = e.what();
  }
  bool waited = false;
  while (request != nullptr && !request->IsDone()) {
    FilesCall(progressCallback, "ResMain.Download progress", key, request->DownloadProgress());
    co_await NextFrame{};
    waited = true;
    request->Poll();
  }
  if (!waited) co_await NextFrame{};

  if (request != nullptr && request->GetResult() != WebRequest::Result::Success) error = request->Error();
  bool failed = request == nullptr || !error.empty();
  if (failed) {
    EngineLog::Error(error + "  " + url);
    NetError::Instance().ShowError(error);
  } else if (const std::string failure = FilesWriteWhole(toPath, request->Downloaded()); !failure.empty()) {
    // A local failure: told as itself, never as a lost connection.
    EngineLog::Error(failure + "  " + url);
    failed = true;
  }
  if (failed) {
    if (errorFirst) FilesCall(netErrCallback, "ResMain.Download error", key);
    request.reset();
    if (!errorFirst) FilesCall(netErrCallback, "ResMain.Download error", key);
    FilesReleaseKey(key);
    co_return;
  }
  if (callback) {
    try {
      callback();
    } catch (const std::exception& e) {
      EngineLog::Error(std::string(e.what()) + "  " + url);
      NetError::Instance().ShowError(kFilesConnectError);
    } catch (...) {
      EngineLog::Error("unknown exception  " + url);
      NetError::Instance().ShowError(kFilesConnectError);
    }
  }
  request.reset();
  FilesReleaseKey(key);
}

}  // namespace

void ResMain::HasStreamFile(const std::string& key, const std::string& fromPath, HasFileCallback callback) {
  CoroutineMgr::CheckedInstance().StarCor(key, HasFile(key, fromPath, std::move(callback)));
}

Routine ResMain::HasFile(std::string key, std::string fromPath, HasFileCallback callback) {
  std::unique_ptr<LegacyReader> reader = LegacyReader::Open(fromPath);
  co_await NextFrame{};
  auto wait = reader->Wait();
  co_await wait;
  const bool readable = reader->Error().empty();
  FilesCall(callback, "ResMain.HasFile", readable);
  reader.reset();
  FilesReleaseKey(key);
}

void ResMain::CopyFile(const std::string& key, const std::string& fromPath, const std::string& toPath,
                       FileCallback callback, FileErrorCallback onError) {
  CoroutineMgr::CheckedInstance().StarCor(key, Copy(key, fromPath, toPath, std::move(callback), std::move(onError)));
}

Routine ResMain::Copy(std::string key, std::string fromPath, std::string toPath, FileCallback action,
                      FileErrorCallback onError) {
  // Made apart from the await: GCC 12 mishandles temporaries in an
  // awaited expression.
  Routine copy = CopyFileAsync(std::move(fromPath), std::move(toPath), std::move(action), std::move(onError));
  co_await std::move(copy);
  FilesReleaseKey(key);
}

Routine ResMain::CopyFileAsync(std::string fromPath, std::string toPath, FileCallback callback,
                               FileErrorCallback onError) {
  std::unique_ptr<LegacyReader> reader = LegacyReader::Open(fromPath);
  co_await NextFrame{};
  auto wait = reader->Wait();
  co_await wait;
  // An unreadable source writes nothing: the target keeps what it had.
  const std::string failure = reader->Error().empty() ? FilesWriteWhole(toPath, reader->Bytes())
                                                      : "Cannot read " + fromPath + ": " + reader->Error();
  reader.reset();
  if (failure.empty()) {
    FilesCall(callback, "ResMain.CopyFile");
  } else if (onError) {
    FilesCall(onError, "ResMain.CopyFile error", failure);
  } else {
    EngineLog::Error(failure);
  }
}

void ResMain::DownloadFile(const std::string& key, const std::string& url, const std::string& toPath,
                           DownloadProgressCallback progressCallback, DownloadErrorCallback netErrCallback,
                           FileCallback callback) {
  CoroutineMgr::CheckedInstance().StarCor(key, Download(key, url, toPath, std::move(progressCallback),
                                                        std::move(netErrCallback), std::move(callback)));
}

Routine ResMain::Download(std::string key, std::string url, std::string toPath,
                          DownloadProgressCallback progressCallback, DownloadErrorCallback netErrCallback,
                          FileCallback callback) {
  return FilesDownload(std::move(key), std::move(url), std::move(toPath), std::move(progressCallback),
                       std::move(netErrCallback), std::move(callback), kFilesDownloadTimeout, false);
}

Routine ResMain::DownloadFileAsync(std::string key, std::string url, std::string toPath,
                                   DownloadProgressCallback progressCallback,
                                   DownloadErrorCallback netErrCallback, FileCallback callback) {
  return FilesDownload(std::move(key), std::move(url), std::move(toPath), std::move(progressCallback),
                       std::move(netErrCallback), std::move(callback), kFilesLongDownloadTimeout, true);
}

}  // namespace Resource
