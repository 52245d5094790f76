#pragma once

// MapCellSet: a set of cell indexes that remembers the order the cells
// were first added in, so walks over it follow the file.

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

class MapByteReader;
class MapByteWriter;

class MapCellSet {
 public:
  // Adds the cell; false when it is there already.
  bool Add(int32_t cell) {
    if (!mMembers.insert(cell).second) return false;
    mCells.push_back(cell);
    return true;
  }
  bool Contains(int32_t cell) const { return mMembers.count(cell) != 0; }
  size_t size() const noexcept { return mCells.size(); }
  bool empty() const noexcept { return mCells.empty(); }
  auto begin() const noexcept { return mCells.begin(); }
  auto end() const noexcept { return mCells.end(); }
  const std::vector<int32_t>& Cells() const noexcept { return mCells; }
  void Clear() noexcept {
    mCells.clear();
    mMembers.clear();
  }

  // An i32 count and that many cells; a cell listed twice counts once.
  void Decode(MapByteReader& reader);
  void Encode(MapByteWriter& writer) const;

 private:
  std::vector<int32_t> mCells;
  std::unordered_set<int32_t> mMembers;
};
