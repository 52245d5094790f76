#pragma once

// LegacyReader: the engine's older reader of a whole resource by address.
// It reads
// - a network address ("http://", "https://") through a WebRequest GET;
// - a file address ("file://" + path) or a plain path;
// - a file inside the application package: "jar:file://" + package + "!/"
//   + entry. The package here is a folder; the entry is a relative path
//   confined to it (no "..", no absolute form, no link leading out).
//   Package addresses have no other reader.
// A file is read whole when the reader is opened; a network read advances
// when Poll runs (once a frame from the main thread), as WebRequest does.
//
// Failure: Error() holds a text and Bytes() what was read (nothing for a
// file; for a network read the answer's body, possibly partial). Nothing
// throws.
//
// Threading: one thread at a time per reader.

#include <memory>
#include <string>

#include "platform/engine/routine.h"

namespace Platform::Web {

class WebRequest;

class LegacyReader {
 public:
  // The time-out of a network read (scaled as every WebRequest's).
  static constexpr float kTimeoutSeconds = 100.0f;

  // Opens `address` and starts reading it.
  static std::unique_ptr<LegacyReader> Open(std::string address);

  ~LegacyReader();
  LegacyReader(const LegacyReader&) = delete;
  LegacyReader& operator=(const LegacyReader&) = delete;

  // One non-blocking step of a network read; returns IsDone().
  bool Poll();
  bool IsDone() const noexcept { return mDone; }
  // The failure text; empty on success and while in progress.
  const std::string& Error() const noexcept { return mError; }
  // The bytes read.
  const std::string& Bytes() const noexcept { return mBytes; }
  // The share read so far, 0 to 1 (1 once done without error).
  float Progress() const noexcept;
  const std::string& Address() const noexcept { return mAddress; }
  // Ends a read still in progress (it fails as "Request aborted").
  void Dispose();

  // An awaitable that polls the reader once a frame until it is done;
  // await it named (`auto wait = r->Wait(); co_await wait;`).
  Platform::Engine::WaitUntil Wait();

 private:
  LegacyReader() = default;
  void ReadFile(const std::string& path);
  void ReadPackageEntry(const std::string& package, const std::string& entry);
  void Fail(std::string error);
  // Takes the request's outcome once it is done.
  void TakeRequest();

  std::string mAddress;
  std::shared_ptr<WebRequest> mRequest;
  std::string mBytes;
  std::string mError;
  bool mDone = false;
};

}  // namespace Platform::Web
