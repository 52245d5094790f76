// Reads arbitrary bytes as the file preference store's file. A file the
// store refuses throws IOException naming it; a file it takes holds every
// key the JSON reader sees, with its value, and a change writes the whole
// store back, so the file read again holds the same keys and values and
// the new one.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/files/json_reader.h"
#include "fuzz/fuzz_support.h"
#include "platform/device/preferences.h"

namespace {

namespace fs = std::filesystem;

fs::path gPrefsFuzzFile;

// Every key of `document` reads from `store` as the document holds it.
constexpr std::string_view kPrefsFuzzKey = "\x02" "fuzz";

void PrefsFuzzSame(const nlohmann::json& document, const Platform::Device::Preferences& store, const char* when) {
  for (const auto& [key, value] : document.items()) {
    if (key == kPrefsFuzzKey) continue;  // the key the fuzzer writes
    if (!store.HasKey(key)) tolvane_fuzz::Fail(when, "a key is lost: " + key);
    if (value.is_string() ? store.GetString(key, "\x01") != value.get<std::string>()
                          : store.GetInt(key, 0) != value.get<int32_t>() || store.GetString(key, "\x01") != "\x01")
      tolvane_fuzz::Fail(when, "a value changed: " + key);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  const fs::path folder = fs::temp_directory_path() / ("tolvane-prefs-fuzz-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  tolvane_fuzz::RemoveAtExit(folder);
  gPrefsFuzzFile = folder / "prefs.json";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(gPrefsFuzzFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::unique_ptr<Platform::Device::Preferences> store;
  try {
    store = Platform::Device::NewFilePreferences(gPrefsFuzzFile);
  } catch (const CommonLang::IOException& e) {
    const std::string message = e.Message();
    if (message.find(gPrefsFuzzFile.string()) == std::string::npos) tolvane_fuzz::Fail("refusal", "names no file: " + message);
    return 0;
  }
  // What the store took is what the bounded reader reads.
  const nlohmann::json document =
      CommonLang::JsonReader::TryParse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!document.is_object()) tolvane_fuzz::Fail("taken", "a file that is no JSON object");
  PrefsFuzzSame(document, *store, "read");
  try {
    store->SetInt(kPrefsFuzzKey, 7);
  } catch (const CommonLang::IOException&) {
    return 0;  // a key or text that is no UTF-8 cannot be written back
  }
  const auto again = Platform::Device::NewFilePreferences(gPrefsFuzzFile);
  PrefsFuzzSame(document, *again, "written");
  if (again->GetInt(kPrefsFuzzKey) != 7) tolvane_fuzz::Fail("written", "the new key is lost");
  return 0;
}
