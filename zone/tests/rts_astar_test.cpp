/*
 * Runs the path search over small maps written as text and compares the resulting chain of points,
 * and the costs left on the nodes, with values worked out by hand. A terrain turns the characters
 * into linked nodes, the search subclass supplies the way points, and a path is turned into text
 * for comparison. Expected paths depend on the order in which neighbours are linked, because equal
 * costs are common on such maps. The last test leaves the search out and drives the cost
 * bookkeeping of single nodes directly.
 */
#include "zone/space/rts_astar.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace CommonAI::Zone::Helper {
namespace {

using CommonLang::New;
using CommonLang::Ref;

// One cell of an ASCII map: '#' cannot be entered, '~' has a cost no search
// can score, every other cell costs one step.
class GridNode final : public MapNode {
 public:
  GridNode(int x, int y, char cell) : X(x), Y(y), Cell(cell) {}

  // The links are plain pointers to nodes that the terrain owns, so clearing them releases no
  // node. The disposal test uses the empty list as its sign that the terrain was disposed.
  void Dispose() override { Links.clear(); }
  std::span<MapNode* const> Nexts() override { return Links; }
  bool TestCross(MapNode&) override { return Cell != '#'; }
  float GetG(MapNode&) override { return Cell == '~' ? std::numeric_limits<float>::infinity() : 1.0f; }
  // With an estimate of 0, F equals G, so step costs and the order of ties alone decide the path.
  float GetH(MapNode&) override { return 0; }

  const int X;
  const int Y;
  const char Cell;
  std::vector<MapNode*> Links;  // left, up, right, down (those inside the map)
};

class GridTerrain final : public ITerrain<GridNode> {
 public:
  // Works in two passes, since a cell's right and lower neighbours don't exist yet when the cell
  // is created. Rows must have equal length, because the width is taken from the first one.
  explicit GridTerrain(const std::vector<std::string>& rows) {
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
      for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) mCells.push_back(New<GridNode>(x, y, rows[y][x]));
    mWidth = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    mHeight = static_cast<int>(rows.size());
    for (const auto& c : mCells) {
      const int dx[] = {-1, 0, 1, 0};
      const int dy[] = {0, -1, 0, 1};
      // Goes through left, up, right and down in that order, skipping places off the map. The
      // corner 0,0 of a 3x3 map gets right and down. Reordering the offsets would change the
      // expected paths.
      for (int k = 0; k < 4; ++k)
        if (GridNode* n = At(c->X + dx[k], c->Y + dy[k])) c->Links.push_back(n);
    }
  }

  void Dispose() override {
    for (const auto& c : mCells) c->Dispose();
  }
  int32_t TotalNodeCount() override { return static_cast<int32_t>(mCells.size()); }
  void ForEachNodes(const std::function<void(GridNode&)>& action) override {
    for (const auto& c : mCells) action(*c);
  }

  // Cells are stored row by row: on a map 3 wide, 2,1 is at index 1 * 3 + 2 = 5. The range check
  // comes first because 3,0 would otherwise land on 0,1.
  GridNode* At(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return nullptr;
    return mCells[y * mWidth + x].get();
  }
  // Returns the first match in row order, so a start or goal letter should occur once per map. A
  // missing letter throws instead of giving a null reference.
  GridNode& Find(char cell) const {
    for (const auto& c : mCells)
      if (c->Cell == cell) return *c;
    throw std::logic_error("no such cell");
  }

 private:
  std::vector<Ref<GridNode>> mCells;
  int mWidth = 0;
  int mHeight = 0;
};

class GridWayPoint final : public WayPoint {
 public:
  using WayPoint::WayPoint;
  // The copy gets the node but none of the links to neighbouring points.
  Ref<WayPoint> Clone() override { return New<GridWayPoint>(node()); }
};

class GridAstar final : public RTSAstar<GridNode> {
 public:
  // The map is built in the initializer list, so it exists by the time the body hands it to Init.
  explicit GridAstar(const std::vector<std::string>& rows) : mMap(New<GridTerrain>(rows)) { Init(mMap); }
  // The disposal test calls Dispose itself, so this makes a second call on the same object, which
  // Dispose has to tolerate.
  ~GridAstar() override { Dispose(); }

  GridTerrain& Map() { return *mMap; }
  std::string Path(char from, char to) { return Text(findPath(mMap->Find(from), mMap->Find(to))); }

  // Writes the chain as "x,y x,y ..." and checks its back links.
  static std::string Text(const Ref<WayPoint>& root) {
    std::string text;
    EXPECT_EQ(root->prev(), nullptr);
    for (WayPoint* p = root.get(); p != nullptr; p = p->next().get()) {
      if (p->next()) {
        EXPECT_EQ(p->next()->prev(), p);
      }
      const auto& cell = static_cast<const GridNode&>(*p->node());
      text += (text.empty() ? "" : " ") + std::to_string(cell.X) + "," + std::to_string(cell.Y);
    }
    return text;
  }

 protected:
  Ref<WayPoint> GenWayPoint(MapNode& node) override { return New<GridWayPoint>(CommonLang::RefOf(&node)); }

 private:
  // A reference of its own keeps the nodes alive after Dispose, so the disposal test can still
  // read them.
  Ref<GridTerrain> mMap;
};

struct PathCase {
  const char* name;
  std::vector<std::string> rows;
  std::string path;
};

TEST(RTSAstarTest, FindsTheChainThatTheExpansionOrderGives) {
  // Where no path exists, the expected result is a chain with just the start, "0,0", and not null.
  const PathCase cases[] = {
      // Equal costs everywhere: "down" is listed last, opened first and so
      // expanded first among equals.
      {"open", {"S..", "...", "..D"}, "0,0 0,1 0,2 1,2 2,2"},
      {"wall with gap", {"S#D", ".#.", "..."}, "0,0 0,1 0,2 1,2 2,2 2,1 2,0"},
      {"no way", {"S#D", ".#.", ".#."}, "0,0"},
      // The only way on passes a cell no cost can be given to: no path
      // instead of removing a node that is not there.
      {"unscorable", {"S~D"}, "0,0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GridAstar astar(c.rows);
    EXPECT_EQ(astar.Path('S', 'D'), c.path);
  }
}

TEST(RTSAstarTest, ToItselfGivesOnePointWithoutSearching) {
  GridAstar astar({"S.."});
  GridNode& s = astar.Map().Find('S');
  const Ref<WayPoint> root = astar.findPath(s, s);
  EXPECT_EQ(root->count(), 1);
  EXPECT_EQ(root->node().get(), &s);
  // The start is in no list and its cost is still 0, whereas a real search leaves it with a G of
  // 1.
  EXPECT_EQ(s.tempNode->CurList(), nullptr);
  EXPECT_EQ(s.tempNode->F(), 0.0f);
}

TEST(RTSAstarTest, EverySearchStartsFromZeroCost) {
  GridAstar astar({"S..", "...", "..D"});
  GridNode& s = astar.Map().Find('S');
  GridNode& d = astar.Map().Find('D');
  const std::string first = astar.Path('S', 'D');
  const float goalG = d.tempNode->G();
  // The start counts its own step, 0 + 1 = 1, and the four further steps to the goal bring it to
  // 5.
  EXPECT_EQ(s.tempNode->G(), 1.0f);
  EXPECT_EQ(goalG, 5.0f);

  // Not the first path reversed: from D the links are left, then up, and the later one wins the
  // tie.
  EXPECT_EQ(astar.Path('D', 'S'), "2,2 2,1 2,0 1,0 0,0");
  EXPECT_EQ(astar.Path('S', 'D'), first);
  // If costs carried over from the earlier searches, the start would add its step to an old G and
  // exceed 1.
  EXPECT_EQ(s.tempNode->G(), 1.0f);
  EXPECT_EQ(d.tempNode->G(), goalG);
  EXPECT_EQ(astar.Path('S', 'D'), first);
}

TEST(RTSAstarTest, DisposingDropsTheSearchNodesAndTheTerrain) {
  GridAstar astar({"S.D"});
  GridNode& s = astar.Map().Find('S');
  GridNode& d = astar.Map().Find('D');
  EXPECT_EQ(astar.TotalNodeCount(), 3);
  EXPECT_EQ(s.tempNode->data(), &s);
  astar.Dispose();
  EXPECT_EQ(s.tempNode, nullptr);
  EXPECT_TRUE(s.Links.empty());  // the terrain was disposed
  EXPECT_EQ(astar.Terrain(), nullptr);
  EXPECT_EQ(astar.TotalNodeCount(), 0);
  EXPECT_THROW(astar.findPath(s, d), CommonLang::ArgumentException);
}

// Hands out fixed costs and records what it was asked.
class ScoredNode final : public MapNode {
 public:
  ScoredNode(float g, float h) : mG(g), mH(h) {}
  void Dispose() override {}
  std::span<MapNode* const> Nexts() override { return {}; }
  bool TestCross(MapNode&) override { return true; }
  float GetG(MapNode& target) override {
    AskedTarget = &target;
    return mG;
  }
  float GetH(MapNode& father) override {
    AskedFather = &father;
    return mH;
  }
  MapNode* AskedTarget = nullptr;
  MapNode* AskedFather = nullptr;

 private:
  float mG;
  float mH;
};

// The node's G is first 0 + 2.5, then 2.5 + 2.5 = 5 once it is its own father. H is replaced
// rather than summed, so F is 5 + 0.25.
TEST(TempMapNodeTest, SetFatherAddsTheFathersGAndAsksTargetAndFather) {
  ScoredNode father(0, 0), node(2.5f, 0.25f), goal(0, 0);
  TempMapNode tf(&father), tn(&node), tg(&goal);
  tf.setFather(tf, tg);  // a start: G = 0 + 0
  tf.setFather(tf, tg);
  tn.setFather(tf, tg);
  tn.setFather(tn, tg);  // its own father: G grows by its own G
  EXPECT_EQ(tn.Father(), &tn);
  EXPECT_EQ(tn.G(), 5.0f);
  EXPECT_EQ(tn.H(), 0.25f);
  EXPECT_EQ(tn.F(), 5.25f);
  EXPECT_EQ(node.AskedTarget, &goal);
  // Holds the father of the latest call, which was the node itself.
  EXPECT_EQ(node.AskedFather, &node);

  tn.Dispose();
  EXPECT_EQ(tn.data(), nullptr);
  EXPECT_EQ(tn.Father(), nullptr);
  EXPECT_EQ(tn.F(), 5.25f);  // costs stay
}

}  // namespace
}  // namespace CommonAI::Zone::Helper
