/*
 * Stores settings as a sorted map of 32-bit integers and texts, in memory alone or mirrored to a
 * JSON file. Both setters go through Set, which edits a copy, hands it to the virtual Keep and
 * adopts it only if Keep returns; the file store overrides Keep to write the whole document. The
 * file is read once, in that store's constructor, and getters look only at the map, so changes
 * made to the file from elsewhere are not seen and the next set writes over them.
 */
#include "platform/device/preferences.h"

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/files/confined_folder.h"
#include "base/files/json_reader.h"
#include "base/files/whole_file_write.h"
#include "base/lang/exceptions.h"
#include "platform/device/installed_service.h"

namespace Platform::Device {

namespace {

// 1 MiB, 1,048,576 bytes: the limit handed to the read of the file.
constexpr std::uintmax_t kPreferencesMaxBytes = std::uintmax_t{1} << 20;

using PreferenceValue = std::variant<int32_t, std::string>;
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

// The map and the accessors for both stores. Used by itself its Keep does nothing, so values last
// as long as the object.
class MemoryPreferences : public Preferences {
 public:
  MemoryPreferences() = default;
  explicit MemoryPreferences(PreferenceMap values) : mValues(std::move(values)) {}

  bool HasKey(std::string_view key) const override { return mValues.find(key) != mValues.end(); }
  int32_t GetInt(std::string_view key, int32_t fallback) const override {
    const auto it = mValues.find(key);
    if (it == mValues.end()) return fallback;
    // A key that holds a text gives null here and so the fallback, the same as a missing key;
    // HasKey still answers true for it.
    const int32_t* value = std::get_if<int32_t>(&it->second);
    return value != nullptr ? *value : fallback;
  }
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    const auto it = mValues.find(key);
    if (it == mValues.end()) return std::string(fallback);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string(fallback);
  }
  void SetInt(std::string_view key, int32_t value) override { Set(key, value); }
  void SetString(std::string_view key, std::string_view value) override {
    // The string is built explicitly because the variant does not convert from a string_view.
    Set(key, std::string(value));
  }

 protected:
  // Called with the store as a change would leave it, before it is kept;
  // a throw keeps the store as it was.
  virtual void Keep(const PreferenceMap& /*next*/) {}

 private:
  // Replaces the key's value together with its type: SetInt on a key that held a text makes
  // GetString return its fallback from then on. The whole map is copied at each change, which is
  // the price of leaving the store untouched when Keep throws.
  void Set(std::string_view key, PreferenceValue value) {
    PreferenceMap next = mValues;
    next.insert_or_assign(std::string(key), std::move(value));
    Keep(next);
    mValues = std::move(next);
  }

  PreferenceMap mValues;
};

[[noreturn]] void ThrowPreferencesFile(const std::filesystem::path& file, std::string_view cause) {
  throw CommonLang::IOException("preferences file '" + file.string() + "': " + std::string(cause));
}

// The file's text, read only at a real path inside its own folder: a link
// that leads out is refused. Nothing when there is no file.
std::optional<std::string> ReadPreferencesText(const std::filesystem::path& file) {
  // A bare file name has no parent path, so the current folder confines it.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  const CommonLang::ConfinedFolder confined(folder, "the preferences folder", "preferences file");
  std::optional<std::vector<uint8_t>> bytes;
  try {
    // A file too large or unreadable throws IOException naming it.
    bytes = confined.ReadPath(file, kPreferencesMaxBytes);
  } catch (const CommonLang::PathRefusedException& e) {
    // Rethrown as an IOException, so a refused path reaches the caller in the same form as the
    // other faults of this file.
    ThrowPreferencesFile(file, e.what());
  }
  if (!bytes) {
    std::error_code error;
    // Having no bytes means a new, empty store only when nothing stands at the path. Otherwise the
    // load fails here, before a later set could write to that path.
    if (std::filesystem::exists(file, error)) ThrowPreferencesFile(file, "not a regular file");
    return std::nullopt;
  }
  return std::string(bytes->begin(), bytes->end());
}

// Turns the file into a map, all or nothing: one unsuitable value fails the whole load, since a
// skipped entry would be lost at the next write. A missing file gives an empty map.
PreferenceMap ReadPreferencesFile(const std::filesystem::path& file) {
  const std::optional<std::string> text = ReadPreferencesText(file);
  if (!text) return {};
  CommonLang::JsonReader::Fault fault;
  const nlohmann::json document = CommonLang::JsonReader::TryParse(*text, &fault);
  // The parser's own cause is passed on only for nesting that is too deep; other parse faults read
  // "not JSON".
  if (document.is_discarded()) ThrowPreferencesFile(file, fault.tooDeep ? fault.cause : std::string("not JSON"));
  if (!document.is_object()) ThrowPreferencesFile(file, "not a JSON object");
  PreferenceMap values;
  for (const auto& [key, value] : document.items()) {
    if (value.is_string()) {
      // The JSON type picks the variant's type, so a value comes back as it was set: 5 is an
      // integer and "5" a text. A value such as 5.0, true, null or 3000000000 ends in the
      // exception below.
      values.emplace(key, value.get<std::string>());
    } else if (value.is_number_integer() && value >= std::numeric_limits<int32_t>::min() &&
               value <= std::numeric_limits<int32_t>::max()) {
      values.emplace(key, value.get<int32_t>());
    } else {
      ThrowPreferencesFile(file,
                           "the value of \"" + key + "\" is neither a text nor a 32-bit integer");
    }
  }
  return values;
}

class FilePreferences final : public MemoryPreferences {
 public:
  // The base is initialized before mFile, so the file is read while the path is still in the
  // parameter, and only then is the path moved. If the read throws, no store exists that could
  // overwrite the damaged file.
  explicit FilePreferences(std::filesystem::path file)
      : MemoryPreferences(ReadPreferencesFile(file)), mFile(std::move(file)) {}

 protected:
  // Writes the whole map, not just the changed key. A throw here leaves Set before it adopts the
  // copy, so memory keeps the old values.
  void Keep(const PreferenceMap& next) override {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& entry : next)
      std::visit([&document, &entry](const auto& v) { document[entry.first] = v; }, entry.second);
    std::string text;
    try {
      // The library's dump throws type_error on text that is not valid UTF-8. This happens before
      // the write, so the file is not touched.
      text = document.dump();
    } catch (const nlohmann::json::type_error&) {
      ThrowPreferencesFile(mFile, "a key or text to store is not UTF-8");
    }
    // An empty string back means the write succeeded; other text is the cause that goes into the
    // exception.
    if (const std::string failure = CommonLang::WriteFileWhole(mFile, text, {.makeFolders = false, .uniqueTemporary = false}); !failure.empty())
      ThrowPreferencesFile(mFile, failure);
  }

 private:
  std::filesystem::path mFile;
};

// The default store is a memory one, so settings reach a file only after a file store is
// installed. Installing another store does not carry over values set before.
InstalledService<Preferences>& PreferencesSlot() {
  static InstalledService<Preferences> slot(
      []() -> std::shared_ptr<Preferences> { return std::make_shared<MemoryPreferences>(); });
  return slot;
}

}  // namespace

std::unique_ptr<Preferences> NewMemoryPreferences() {
  return std::make_unique<MemoryPreferences>();
}

std::unique_ptr<Preferences> NewFilePreferences(std::filesystem::path file) {
  return std::make_unique<FilePreferences>(std::move(file));
}

Preferences& CurrentPreferences() {
  return PreferencesSlot().Get();
}

std::shared_ptr<Preferences> InstallPreferences(std::shared_ptr<Preferences> store) {
  return PreferencesSlot().Swap(std::move(store));
}

}  // namespace Platform::Device
