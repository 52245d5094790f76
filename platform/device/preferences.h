#pragma once

// Preferences: the device's preference store, global keys holding an int
// or a text each, kept across runs of the application. A key holds one
// kind at a time; setting the other kind replaces it. Reading a key as the
// kind it does not hold gives the fallback, as reading a missing key does.
//
// Two stores: one in memory (lost at exit), and one in a JSON file (an
// object of keys to integers and strings), read when the store is made and
// written again, whole, at every change: to a temporary file beside it,
// then renamed over it, so a crash leaves the old file or the new one.
//
// The process-wide store is CurrentPreferences(); with none installed it is
// an in-memory store.
//
// Threading: main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Platform::Device {

class Preferences {
 public:
  virtual ~Preferences() = default;

  // Returns true iff `key` holds a value of either kind.
  virtual bool HasKey(std::string_view key) const = 0;
  // Returns the int under `key`; `fallback` when it holds none.
  virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) const = 0;
  // Returns the text under `key`; `fallback` when it holds none.
  virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
  // Store `value` under `key`. A file store throws CommonLang::IOException
  // when the file cannot be written or the key or text is not UTF-8; the
  // store then stays as it was.
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
};

// A new, empty store in memory.
std::unique_ptr<Preferences> NewMemoryPreferences();
// A store kept in `file`: empty when the file does not exist. Throws
// CommonLang::IOException naming the file when it cannot be read, is larger
// than 1 MiB, resolves outside its folder (a link that leads out), nests
// deeper than CommonLang::JsonReader::kMaxDepth, or is not a JSON object
// whose values are strings and 32-bit integers.
std::unique_ptr<Preferences> NewFilePreferences(std::filesystem::path file);

// The process-wide store.
Preferences& CurrentPreferences();
// Installs `store` as the process-wide one (null: a new in-memory store);
// returns the store it replaces.
std::shared_ptr<Preferences> InstallPreferences(std::shared_ptr<Preferences> store);

}  // namespace Platform::Device
