#pragma once

// Where script files come from. A script is named by a resource path such
// as "Scene/9001"; the root adds ".lua". Paths are confined to the root:
// empty, absolute, drive-prefixed, backslashed, NUL-bearing paths and
// empty, "." or ".." segments are refused with PathRefusedException (an
// ArgumentException), whichever root is used, so a test root and a folder
// root accept the same names. A folder root also refuses a file whose real
// path, links resolved, leaves the folder.

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Lua {

// Throws ArgumentException when `path` may leave the root.
void CheckScriptPath(std::string_view path);

class ScriptRoot {
 public:
  virtual ~ScriptRoot() = default;
  // The text of the script at `path`; none when there is no such file.
  // Throws ArgumentException for a path outside the root, IOException when
  // the file cannot be read.
  std::optional<std::string> Read(std::string_view path) const;

 protected:
  virtual std::optional<std::string> ReadChecked(const std::string& fileName) const = 0;
};

// Scripts in a folder: "Scene/9001" is <folder>/Scene/9001.lua.
class FolderScriptRoot final : public ScriptRoot {
 public:
  explicit FolderScriptRoot(std::filesystem::path folder) : mFolder(std::move(folder)) {}

 protected:
  std::optional<std::string> ReadChecked(const std::string& fileName) const override;

 private:
  std::filesystem::path mFolder;
};

// Scripts held in memory, keyed by file name ("Scene/9001.lua").
class MemoryScriptRoot final : public ScriptRoot {
 public:
  MemoryScriptRoot() = default;
  explicit MemoryScriptRoot(std::map<std::string, std::string> files) : mFiles(std::move(files)) {}
  void Add(std::string fileName, std::string text) {
    mFiles[std::move(fileName)] = std::move(text);
  }

 protected:
  std::optional<std::string> ReadChecked(const std::string& fileName) const override;

 private:
  std::map<std::string, std::string> mFiles;
};

// Values kept by name, never replaced or dropped while the table lives. A
// lookup takes no lock and writes nothing, so threads that find what they
// look for never share a written line; only a new name takes the lock.
template <class V>
class KeptByName {
 public:
  KeptByName() = default;
  KeptByName(const KeptByName&) = delete;
  KeptByName& operator=(const KeptByName&) = delete;

  // The value kept for `name`; null when none is.
  const V* Find(std::string_view name) const;
  // Keeps `value` for `name` unless one is kept; returns the kept one.
  const V* Keep(std::string_view name, V value);

 private:
  struct Entry {
    std::string name;
    V value;
  };
  // Open addressing, at most half full; a full table is copied into one
  // twice its size, the old one kept for lookups still reading it.
  struct Slots {
    explicit Slots(size_t count) : slots(count) {}
    std::vector<std::atomic<const Entry*>> slots;
  };
  static size_t Hash(std::string_view name) { return std::hash<std::string_view>()(name); }
  static const Entry* FindIn(const Slots& table, std::string_view name);
  static void Place(Slots& table, const Entry* entry);

  std::atomic<const Slots*> mTable{nullptr};
  std::mutex mLock;  // taken by Keep only
  std::vector<std::unique_ptr<Slots>> mTables;
  std::vector<std::unique_ptr<const Entry>> mEntries;
};

template <class V>
const typename KeptByName<V>::Entry* KeptByName<V>::FindIn(const Slots& table, std::string_view name) {
  const size_t mask = table.slots.size() - 1;
  for (size_t i = Hash(name) & mask;; i = (i + 1) & mask) {
    const Entry* entry = table.slots[i].load(std::memory_order_acquire);
    if (entry == nullptr || entry->name == name) return entry;
  }
}

template <class V>
void KeptByName<V>::Place(Slots& table, const Entry* entry) {
  const size_t mask = table.slots.size() - 1;
  size_t i = Hash(entry->name) & mask;
  while (table.slots[i].load(std::memory_order_relaxed) != nullptr) i = (i + 1) & mask;
  table.slots[i].store(entry, std::memory_order_release);
}

template <class V>
const V* KeptByName<V>::Find(std::string_view name) const {
  const Slots* table = mTable.load(std::memory_order_acquire);
  if (table == nullptr) return nullptr;
  const Entry* entry = FindIn(*table, name);
  return entry != nullptr ? &entry->value : nullptr;
}

template <class V>
const V* KeptByName<V>::Keep(std::string_view name, V value) {
  const std::lock_guard<std::mutex> lock(mLock);
  Slots* table = mTables.empty() ? nullptr : mTables.back().get();
  if (table != nullptr) {
    if (const Entry* kept = FindIn(*table, name)) return &kept->value;
  }
  mEntries.push_back(std::make_unique<const Entry>(Entry{std::string(name), std::move(value)}));
  const Entry* entry = mEntries.back().get();
  if (table == nullptr || 2 * mEntries.size() > table->slots.size()) {
    auto grown = std::make_unique<Slots>(table == nullptr ? 16 : 2 * table->slots.size());
    for (const auto& kept : mEntries) Place(*grown, kept.get());
    mTables.push_back(std::move(grown));
    mTable.store(mTables.back().get(), std::memory_order_release);
  } else {
    Place(*table, entry);
  }
  return &entry->value;
}

// The scripts of another root, each asked for once and kept (the answer
// that there is no such file too): battles run one after another, or side
// by side on several threads, read each file once. It also keeps the
// compiled form of a file that a state hands it, so the states made over
// it compile each file once. Safe to share between threads; reading a kept
// file or compiled form writes nothing shared.
class CachedScriptRoot final : public ScriptRoot {
 public:
  explicit CachedScriptRoot(std::shared_ptr<const ScriptRoot> source);

  // The compiled form kept for the file `path`'s text (as Read names it);
  // null when none was kept. It lives as long as this root.
  const std::string* Compiled(std::string_view path) const;
  // Keeps `compiled` for `path` unless one is kept; returns the kept one.
  const std::string* KeepCompiled(std::string_view path, std::string compiled) const;

 protected:
  std::optional<std::string> ReadChecked(const std::string& fileName) const override;

 private:
  std::shared_ptr<const ScriptRoot> mSource;
  mutable KeptByName<std::optional<std::string>> mTexts;
  mutable KeptByName<std::string> mCompiled;
};

}  // namespace Platform::Lua
