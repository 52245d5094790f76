// The memory of the grid path finder: its cell and search arrays stay a
// few dozen bytes a cell, searches make no node objects (nor anything per
// cell), and a map too large for the limit is refused with a clear error
// instead of exhausting the machine.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/lang/exceptions.h"
#include "zone/data/zone_info.h"
#include "zone/space/astar_manhattan.h"
#include "zone/space/zone_manhattan_map.h"
#include "zone/tests/support/open_sized_map.h"

namespace CommonAI::Zone::Helper {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using Result = AstarManhattan::FindPathResult;

using testing::OpenSizedMap;

TEST(AstarManhattanMemoryTest, AnOpenMapCostsAFewBytesACellAndSearchesMakeNoNodes) {
  constexpr int32_t kSide = 256;
  auto finder = AstarManhattan::Create(New<ZoneManhattanMap>(New<ZoneInfo>(kSide, kSide, 10, 10), nullptr), true, 0);
  EXPECT_EQ(finder->MadeNodeCount(), 0);
  const double cells = static_cast<double>(kSide) * kSide;
  EXPECT_LE(static_cast<double>(finder->ArrayBytes()) / cells, 12.0);  // cells and the area fill

  // Corner to corner, and across a wall that makes the search spread.
  Ref<AstarManhattan::MWayPoint> ret;
  EXPECT_EQ(finder->findPath(5, 5, kSide * 10 - 5, kSide * 10 - 5, ret, false), Result::Cross);
  finder->FillTerrainByBlock(kSide / 2, 0, 1, kSide - 2, 1);
  EXPECT_EQ(finder->findPath(5, 5, kSide * 10 - 5, 5, ret, true), Result::Cross);
  const int64_t afterSearches = finder->ArrayBytes();
  EXPECT_LE(static_cast<double>(afterSearches) / cells, 40.0);
  EXPECT_EQ(finder->MadeNodeCount(), 0);  // way points stand on cells
  EXPECT_EQ(finder->findPath(5, 5, kSide * 10 - 5, 5, ret, true), Result::Cross);
  EXPECT_EQ(finder->ArrayBytes(), afterSearches);  // sized once, reused
  // A node is made only when asked for, and then kept.
  AstarManhattan::MMapNode* node = finder->GetMapNode(3, 4);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(finder->GetMapNode(3, 4), node);
  EXPECT_EQ(ret->Node(), finder->GetMapNode(ret->BX(), ret->BY()));
  EXPECT_EQ(finder->MadeNodeCount(), 2);
  finder->Dispose();
}

TEST(AstarManhattanMemoryTest, AMapBeyondTheLimitIsRefusedNamingItsNeed) {
  struct Case {
    int32_t x, y, space;
    bool accepted;
  };
  // 20000 x 20000 unit cells fit the world-size and cell-count checks.
  const Case cases[] = {{20000, 20000, 0, false}, {4096, 4096, 0, true}, {4096, 4096, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " x " + std::to_string(c.y) + " space " + std::to_string(c.space));
    const int64_t need = AstarManhattan::SearchBytes(c.x, c.y, c.space);
    EXPECT_EQ(need <= AstarManhattan::kMaxSearchBytes, c.accepted);
    if (c.accepted) continue;  // the accepted one is the benchmark's
    try {
      AstarManhattan::Create(std::make_shared<OpenSizedMap>(c.x, c.y, 1.0f, 1.0f), true, c.space);
      ADD_FAILURE() << "accepted";
    } catch (const CommonLang::ArgumentException& e) {
      EXPECT_EQ(std::string(e.Message()),
                "Terrain of " + std::to_string(c.x) + " x " + std::to_string(c.y) + " cells needs " +
                    std::to_string(need) + " bytes to find paths, more than the limit of " +
                    std::to_string(AstarManhattan::kMaxSearchBytes));
    }
  }
}

}  // namespace
}  // namespace CommonAI::Zone::Helper
