#pragma once

// A terrain map of any size that holds no cells of its own: open
// everywhere, for sizes a zone's terrain data cannot hold or should not
// have to allocate.

#include <cstdint>

#include "zone/space/astar_manhattan.h"
#include "zone/space/i_manhattan_map.h"

namespace CommonAI::Zone::testing {

class OpenSizedMap final : public Helper::IManhattanMap {
 public:
  OpenSizedMap(int32_t x, int32_t y, float w, float h) : mX(x), mY(y), mW(w), mH(h) {}
  float TotalWidth() const override { return mW * static_cast<float>(mX); }
  float TotalHeight() const override { return mH * static_cast<float>(mY); }
  int32_t XCount() const override { return mX; }
  int32_t YCount() const override { return mY; }
  float CellW() const override { return mW; }
  float CellH() const override { return mH; }
  bool TestBlock(int32_t, int32_t) const override { return false; }
  bool TestBlockValue(int32_t) const override { return false; }
  int32_t GetValue(int32_t, int32_t) const override { return 0; }
  bool SetValue(int32_t, int32_t, int32_t) override { return false; }
  CommonLang::Ref<Helper::AstarManhattanMMapNode> CreateMapNode() override {
    return CommonLang::New<Helper::AstarManhattanMMapNode>();
  }
  void Dispose() override {}

 private:
  int32_t mX, mY;
  float mW, mH;
};

}  // namespace CommonAI::Zone::testing
