/*
 * Reads a whole resource into memory, choosing the way by the form of its address. Files and
 * package entries are finished before Open returns. Network reads hold a WebRequest that Poll
 * advances, and TakeRequest copies its outcome once it is done. Both ways end in the same state, a
 * done flag with bytes or an error text, so callers need not know which was used.
 */
#include "platform/web/legacy_reader.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "base/files/confined_folder.h"
#include "platform/web/web_request.h"

namespace Platform::Web {

namespace {

constexpr std::string_view kLegacyPackagePrefix = "jar:file://";
constexpr std::string_view kLegacyPackageSeparator = "!/";
constexpr std::string_view kLegacyFilePrefix = "file://";

// substr shortens the count to what is there, so a text shorter than the prefix simply compares
// unequal.
bool LegacyStartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::unique_ptr<LegacyReader> LegacyReader::Open(std::string address) {
  std::unique_ptr<LegacyReader> reader(new LegacyReader());
  reader->mAddress = std::move(address);
  // This view points into mAddress, which must not change while the branches below use it.
  const std::string_view a = reader->mAddress;
  if (LegacyStartsWith(a, "http://") || LegacyStartsWith(a, "https://")) {
    try {
      reader->mRequest = WebRequest::Get(reader->mAddress, kTimeoutSeconds);
      // Get already runs a first step, so the request may be over by now; its outcome is then
      // taken without waiting for a Poll.
      reader->TakeRequest();
    } catch (const std::exception& e) {
      reader->Fail(e.what());
    }
  } else if (LegacyStartsWith(a, kLegacyPackagePrefix)) {
    const std::string_view rest = a.substr(kLegacyPackagePrefix.size());
    const size_t cut = rest.find(kLegacyPackageSeparator);
    if (cut == std::string_view::npos || cut == 0) {
      reader->Fail("Malformed package address: " + reader->mAddress);
    } else {
      reader->ReadPackageEntry(std::string(rest.substr(0, cut)),
                               std::string(rest.substr(cut + kLegacyPackageSeparator.size())));
    }
  } else if (LegacyStartsWith(a, kLegacyFilePrefix)) {
    reader->ReadFile(std::string(a.substr(kLegacyFilePrefix.size())));
  } else if (a.find("://") != std::string_view::npos) {
    reader->Fail("Unsupported address: " + reader->mAddress);
  } else {
    reader->ReadFile(reader->mAddress);
  }
  return reader;
}

LegacyReader::~LegacyReader() = default;

void LegacyReader::ReadFile(const std::string& path) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    Fail("Couldn't open file " + path);
    return;
  }
  const uintmax_t size = std::filesystem::file_size(path, ec);
  // Checked before the buffer is allocated, so the limit also bounds the memory taken.
  if (ec || size > CommonLang::ConfinedFolder::kMaxFileBytes) {
    Fail("Couldn't read file " + path);
    return;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes(static_cast<size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank after its size was taken fails here. An empty file passes, as reading zero
  // bytes leaves the stream good.
  if (!in || in.gcount() != static_cast<std::streamsize>(bytes.size())) {
    Fail("Couldn't read file " + path);
    return;
  }
  mBytes = std::move(bytes);
  mDone = true;
}

void LegacyReader::ReadPackageEntry(const std::string& package, const std::string& entry) {
  try {
    const CommonLang::ConfinedFolder folder(package, "the package", "package entry");
    const auto bytes = folder.ReadFile(entry);
    if (!bytes) {
      Fail("Couldn't open file " + entry + " in package " + package);
      return;
    }
    mBytes.assign(bytes->begin(), bytes->end());
    mDone = true;
  } catch (const std::exception& e) {
    Fail(e.what());
  }
}

void LegacyReader::Fail(std::string error) {
  mError = std::move(error);
  // An empty mError stands for success, in Progress as well, so a failure must always carry some
  // text.
  if (mError.empty()) mError = "Read failed";
  mDone = true;
}

void LegacyReader::TakeRequest() {
  if (mRequest == nullptr || !mRequest->IsDone()) return;
  // Copied before the result is looked at, so a failed read keeps the part of the body that
  // arrived.
  mBytes = mRequest->Downloaded();
  if (mRequest->GetResult() == WebRequest::Result::Success) {
    mDone = true;
  } else {
    Fail(mRequest->Error());
  }
}

bool LegacyReader::Poll() {
  if (mDone) return true;
  if (mRequest != nullptr) {
    mRequest->Poll();
    TakeRequest();
  }
  return mDone;
}

float LegacyReader::Progress() const noexcept {
  if (mRequest != nullptr) return mRequest->DownloadProgress();
  return mDone && mError.empty() ? 1.0f : 0.0f;
}

void LegacyReader::Dispose() {
  if (mRequest == nullptr || mDone) return;
  mRequest->Dispose();
  // The disposed request now counts as done, so this takes over its "Request aborted" text and
  // finishes the reader.
  TakeRequest();
}

Platform::Engine::WaitUntil LegacyReader::Wait() {
  // The awaitable holds a bare pointer to the reader, which must outlive the wait.
  return Platform::Engine::WaitUntil([this] { return Poll(); });
}

}  // namespace Platform::Web
