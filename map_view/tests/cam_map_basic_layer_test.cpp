// The camera layer: it starts ready with the first view size; its view
// area follows the cell under the camera; tweened moves take the move
// time (never the frame count they are given) or their own time and ease,
// mark and clear the move-to area, jump when short, and ignore points
// outside the bounds polygon without calling back; zooms clamp into the
// limits, take the zoom layer of the size (layer 0 when none holds it) and
// report the camera size; ShowMap reports it once; the layer follows a
// bound object while shown.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "map/frame/game_base_map.h"
#include "map_view/tests/cam_layer_fixture.h"
#include "platform/engine/placement_math.h"
#include "platform/engine/tween.h"

namespace {

using CamTesting::CamArea;
using CamTesting::CamLayerTest;
using Platform::Engine::Ease;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

int32_t CamCount(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int32_t>(std::count(lines.begin(), lines.end(), line));
}

// The lines other than the assist display's.
std::vector<std::string> CamWithoutSync(const std::vector<std::string>& lines) {
  // How many "SyncPos" lines a tween leaves depends on the cells it passes, so they are dropped
  // where a test compares the exact order of the other lines.
  std::vector<std::string> kept;
  for (const std::string& line : lines)
    if (line != "SyncPos") kept.push_back(line);
  return kept;
}

TEST_F(CamLayerTest, StartsReadyWithTheFirstViewSizeAndIsEnabledOnceBound) {
  auto other = world.runtime.CreateObject("Other");
  MapBasicLayer* fresh = other->AddComponent<MapBasicLayer>().Get();
  EXPECT_FALSE(fresh->IsReady);
  Step();
  EXPECT_TRUE(fresh->IsReady);
  // 64 is the first entry of ViewSize. The camera size 3 belongs to the range with 96, but
  // starting a layer does not look at the size; that happens when a zoom is settled.
  EXPECT_EQ(fresh->ViewCols, 64);
  EXPECT_EQ(fresh->ViewRows, 64);
  // Being ready is not enough to be enabled: that takes InitMapData with the map object and map.
  EXPECT_FALSE(fresh->IsEnable());
  fresh->InitMapData(mapObject, &map, nullptr);
  EXPECT_TRUE(fresh->IsEnable());
  EXPECT_EQ(fresh->MapBasicData(), grid.get());
  EXPECT_EQ(fresh->MapObject(), mapObject);
}

TEST_F(CamLayerTest, MoveTimeIsAFifthOfTheDistanceWithinItsLimits) {
  struct Case {
    float cX, cY, toX, toY, time;
  };
  // The time is the distance divided by 5 and held between 0.2 and 0.5 s: 1.5 units give 0.3, 0.5
  // units give 0.1 and are raised to 0.2, 3 units give 0.6 and are cut to 0.5. The last case is a
  // distance of 5, from the legs 3 and 4.
  const Case cases[] = {
      {0, 0, 0.5f, 0, 0.2f}, {0, 0, 1.5f, 0, 0.3f},     {0, 0, 3, 0, 0.5f},
      {0, 0, 0, 0, 0.2f},    {10, -2, 10, -0.5f, 0.3f}, {1, 1, 4, 5, 0.5f},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MapBasicLayer::GetMoveTime(c.cX, c.cY, c.toX, c.toY), c.time)
        << c.toX - c.cX << ", " << c.toY - c.cY;
}

TEST_F(CamLayerTest, TheViewAreaFollowsTheCellUnderTheCamera) {
  EXPECT_EQ(grid->CurrentCol(), 100);
  EXPECT_EQ(grid->CurrentRow(), 100);
  // The area is centred on the camera's cell: 100 − 64 / 2 = 68 for both column and row.
  EXPECT_EQ(CamArea(layer->CurrentArea()), "68,68 64x64");
  struct Step {
    std::function<void()> act;
    std::string area;
    int32_t syncs;
  };
  // The steps build on each other, so their order matters: each starts from the area the one
  // before it left. The journal is emptied after each, which makes the counts per step.
  const Step steps[] = {
      {[&] { layer->DrawCamera(false); }, "68,68 64x64", 0},
      {[&] { layer->DrawCamera(true); }, "68,68 64x64", 0},  // already centred
      {[&] {
         // A cell reaches 1.75 units sideways and 0.875 up from its centre; this offset uses a
         // seventh of each, so the point stays well inside the same diamond.
         Camera().GetTransform().SetPosition(CellPos(100, 100) + Vector3{0.25f, 0.125f, 0});
         layer->CameraMove();
       },
       "68,68 64x64", 0},  // the same cell
      {[&] {
         // With the area forgotten, the next drag reports a sync even though the cell under the
         // camera is the same.
         layer->ResetCurrentArea();
         layer->DragCamera();
       },
       "68,68 64x64", 1},
      {[&] { PutCamera(110, 90); }, "78,58 64x64", 1},
      {[&] { PutCamera(5, 199); }, "0,135 64x64", 1},  // kept on the map
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(CamArea(layer->CurrentArea()), s.area);
    EXPECT_EQ(CamCount(TakeJournal(), "SyncPos"), s.syncs) << s.area;
  }
  // Only the area is held on the map: centred on (5, 199) it would start at (−27, 167) and was
  // moved to (0, 135). The camera's own cell is not changed by that.
  EXPECT_EQ(layer->CameraCol(), 5);
  EXPECT_EQ(layer->CameraRow(), 199);
  layer->Hide();
  EXPECT_TRUE(layer->IsHide);
  layer->Show();
  EXPECT_FALSE(layer->IsHide);
}

TEST_F(CamLayerTest, AMoveOutsideTheBoundsPolygonNeverCallsBack) {
  struct Case {
    const char* name;
    std::function<void(float, float, IMapBasicLayer::Callback)> move;
  };
  // The time 0 entry takes the path that jumps without a tween, so the bounds check is shown to
  // cover that path as well.
  const Case moves[] = {
      {"by frame", [&](float x, float y, auto cb) { layer->MoveCameraByFrame(x, y, 15, cb); }},
      {"by tween",
       [&](float x, float y, auto cb) { layer->MoveCameraByTween(x, y, 0.25f, cb, Ease::Linear); }},
      {"jump",
       [&](float x, float y, auto cb) { layer->MoveCameraByTween(x, y, 0, cb, Ease::Linear); }},
      {"base map helper",
       [&](float x, float y, auto cb) {
         // The map controller's frame-stepped move lands here too.
         layer->MoveCameraByFrame(x, y, GameBaseMap::CameraMoveFrame, cb);
       }},
  };
  // Above the top corner, left of the left one, beyond the bottom one.
  const Vector3 outside[] = {
      {0, 1, 0}, CellPos(0, 199) + Vector3{-1, 0, 0}, CellPos(199, 199) + Vector3{0, -1, 0}};
  const Vector3 start = CameraPos();
  for (const Case& c : moves) {
    for (const Vector3& point : outside) {
      SCOPED_TRACE(std::string(c.name) + " to " + std::to_string(point.x) + ", " +
                   std::to_string(point.y));
      int32_t calls = 0;
      c.move(point.x, point.y, [&calls] { ++calls; });
      // Twenty frames are 0.625 s, longer than the 0.5 s limit of a move's time, so a move that
      // had started would have ended and called back by now.
      Step(20);
      EXPECT_EQ(calls, 0);
      EXPECT_EQ(CameraPos(), start);
      // Not even a "moveTo" line: the point is refused before the move-to area is marked.
      EXPECT_EQ(TakeJournal(), std::vector<std::string>{});
      EXPECT_EQ(MapMain::cameraMoveTweener, nullptr);
    }
  }
}

TEST_F(CamLayerTest, AMoveByFramesTakesTheMoveTimeAndNotTheFrameCount) {
  // 3.5 units away: 0.7 s by distance, held to 0.5 s, so 16 frames of
  // 1/32 s; the 15 frames asked for play no part.
  int32_t calls = 0;
  layer->MoveCameraByFrame(CellPos(102, 102).x, CellPos(102, 102).y, 15, [&] {
    ++calls;
    journal.push_back("callback");
  });
  ASSERT_NE(MapMain::cameraMoveTweener, nullptr);
  EXPECT_EQ(MapMain::cameraMoveTweener->Duration(), 0.5f);
  EXPECT_EQ(MapMain::cameraMoveTweener->GetEase(), Ease::OutQuad);
  // Reported inside the call, before any frame has run. The area is the one around the target: 102
  // − 32 = 70.
  EXPECT_EQ(TakeJournal(), std::vector<std::string>{"moveTo 70,70 64x64"});
  Step(15);
  EXPECT_EQ(calls, 0);
  // After 15 of 16 frames the OutQuad ease has covered 1 − (1/16)² of the way, about 0.996. The
  // camera is some 0.014 units short of the target, but already inside its cell, which is why the
  // column below is 102.
  EXPECT_NE(CameraPos(), CellPos(102, 102));
  EXPECT_EQ(grid->CurrentCol(), 102);  // redrawn on the way
  Step();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(CameraPos(), CellPos(102, 102));
  // The caller's callback runs before the finished handler, so code in the callback can still
  // count on the handler coming after it.
  EXPECT_EQ(CamWithoutSync(TakeJournal()),
            (std::vector<std::string>{"callback", "moveToFinished"}));
  EXPECT_FALSE(layer->MoveToArea().IsValid());
  EXPECT_EQ(CamArea(layer->CurrentArea()), "70,70 64x64");

  // Without a callback the move-to area stays.
  layer->MoveCameraByFrame(CellPos(104, 104).x, CellPos(104, 104).y, 15, nullptr);
  Step(20);
  EXPECT_EQ(CameraPos(), CellPos(104, 104));
  // No "moveToFinished" either: clearing the area and reporting the end both depend on a callback
  // having been given. A caller that passes none leaves the area marked after arrival.
  EXPECT_EQ(CamWithoutSync(TakeJournal()), std::vector<std::string>{"moveTo 72,72 64x64"});
  EXPECT_TRUE(layer->MoveToArea().IsValid());
}

TEST_F(CamLayerTest, AMoveByTweenTakesItsTimeAndEase) {
  const Vector3 to = CellPos(102, 102);
  // The 0.25 s given here are used as they are; the distance of 3.5 units would have given 0.5 s.
  layer->MoveCameraByTween(
      to.x, to.y, 0.25f, [&] { journal.push_back("callback"); }, Ease::Linear);
  ASSERT_NE(MapMain::cameraMoveTweener, nullptr);
  EXPECT_EQ(MapMain::cameraMoveTweener->GetEase(), Ease::Linear);
  Step(4);
  EXPECT_EQ(CameraPos(), (Vector3{0, -176.75f, 0}));  // half way
  Step(4);
  EXPECT_EQ(CameraPos(), to);
  EXPECT_EQ(CamWithoutSync(TakeJournal()),
            (std::vector<std::string>{"moveTo 70,70 64x64", "callback", "moveToFinished"}));
}

TEST_F(CamLayerTest, AMoveOfNoTimeOrShortDistanceJumpsAndOneInPlaceOnlyCallsBack) {
  struct Case {
    const char* name;
    Vector3 to;
    float time;
    bool byFrame;
  };
  // Cell (103, 103) is 5.25 units away, far enough for a tween, so there it is the time alone that
  // makes the move a jump. In the third case the time would allow a tween, but 0.5 units are less
  // than the limit of 1.
  const Case cases[] = {
      {"no time", CellPos(103, 103), 0, false},
      {"negative time", CellPos(103, 103), -1, false},
      {"shorter than MinAutoMoveDis", CellPos(100, 100) + Vector3{0.5f, 0, 0}, 0.25f, false},
      {"in place, by tween", CellPos(100, 100), 0.25f, false},
      {"in place, by frame", CellPos(100, 100), 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before may have left the camera elsewhere, and the expected column of 100 needs
    // this start.
    PutCamera(100, 100);
    TakeJournal();
    int32_t calls = 0;
    if (c.byFrame)
      layer->MoveCameraByFrame(c.to.x, c.to.y, 15, [&calls] { ++calls; });
    else
      layer->MoveCameraByTween(
          c.to.x, c.to.y, c.time, [&calls] { ++calls; }, Ease::Linear);
    // The callback has already run when the call returns, before any frame; the second check after
    // ten frames shows that it is not run again.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(CameraPos(), c.to);
    // After a jump the grid lags behind: in the first case the camera stands on cell (103, 103)
    // while the grid still says 100. A callback that reads the current cell sees the old one.
    EXPECT_EQ(grid->CurrentCol(), 100);  // no redraw
    EXPECT_EQ(MapMain::cameraMoveTweener, nullptr);
    Step(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{});
  }
}

TEST_F(CamLayerTest, WithTheMapCameraOffATweenedMoveOnlyMarksItsArea) {
  frame->MapCameraEnabled(false);
  const Vector3 to = CellPos(102, 102);
  int32_t calls = 0;
  layer->MoveCameraByFrame(to.x, to.y, 15, [&calls] { ++calls; });
  layer->MoveCameraByTween(
      to.x, to.y, 0.25f, [&calls] { ++calls; }, Ease::Linear);
  Step(20);
  // A caller waiting for its callback waits in vain while the map camera is off, although the
  // target area has been marked.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(CameraPos(), CellPos(100, 100));
  // Marking is not skipped for an area that is already marked: both calls head for the same place
  // and each reports it.
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"moveTo 70,70 64x64", "moveTo 70,70 64x64"}));
}

TEST_F(CamLayerTest, SetCameraPosJumpsOrMoves) {
  struct Case {
    const char* name;
    std::function<void(const Vector3&)> set;
    bool moves;
    float z;
  };
  // For the 3D form the flag decides and not the time: 0.5 s with false still jumps, and 0 s with
  // true still moves. The 2D form has no flag and goes by its time.
  const Case cases[] = {
      {"3D at once", [&](const Vector3& p) { layer->SetCameraPos(p, 0.5f, false); }, false, -4},
      {"3D moving", [&](const Vector3& p) { layer->SetCameraPos(p, 0, true); }, true, 0},
      {"2D at once",
       [&](const Vector3& p) {
         layer->SetCameraPos(Vector2{p.x, p.y}, 0);
       },
       false, 0},
      {"2D moving",
       [&](const Vector3& p) {
         layer->SetCameraPos(Vector2{p.x, p.y}, 0.5f);
       },
       true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutCamera(100, 100);
    MapMain::cameraMoveTweener = nullptr;
    TakeJournal();
    // The z of −4 shows which form keeps it: the 3D jump does, while the tweened 3D move changes x
    // and y only and leaves the camera's z at 0. The 2D lambdas drop it before the call.
    c.set(CellPos(102, 102) + Vector3{0, 0, -4});
    if (c.moves) {
      EXPECT_EQ(CameraPos(), CellPos(100, 100));
      EXPECT_EQ(CamWithoutSync(TakeJournal()), std::vector<std::string>{"moveTo 70,70 64x64"});
      Step(16);
    } else {
      // This differs from a jump made by MoveCameraByTween, which leaves the grid's current cell
      // as it was.
      EXPECT_EQ(grid->CurrentCol(), 102);  // redrawn at once
    }
    EXPECT_EQ(CameraPos(), (CellPos(102, 102) + Vector3{0, 0, c.z}));
  }
}

TEST_F(CamLayerTest, CameraScaleToClampsIntoTheLimitsAndSettlesTheZoomLayer) {
  struct Case {
    float value, scaleSpeed, to;
    int32_t viewCols;
  };
  // With the limits [2, 6], 1 becomes 2 and 9 becomes 6. A range includes its upper bound, so size
  // 2 belongs to (1, 2] with 64 cells and size 5 to (3, 5] with 96.
  const Case cases[] = {
      {1, 2.5f, 2, 64},  // below ScaleMax (the smallest size)
      {9, 1, 6, 128},    // above ScaleMin
      {5, 2.5f, 5, 96},
      {2.5f, 0.5f, 2.5f, 96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Camera().SetOrthographicSize(3);
    TakeJournal();
    layer->CameraScaleTo(c.value, c.scaleSpeed, [&] { journal.push_back("callback"); });
    ASSERT_NE(MapMain::cameraOrthoSizeTweener, nullptr);
    const float duration = c.scaleSpeed * 0.3f;
    EXPECT_EQ(MapMain::cameraOrthoSizeTweener->Duration(), duration);
    EXPECT_EQ(MapMain::cameraOrthoSizeTweener->GetEase(), Ease::OutQuad);
    // Rounded up to whole frames: a speed of 2.5 gives 0.75 s, exactly 24 frames, while a speed of
    // 1 gives 0.3 s or 9.6 frames and needs 10.
    Step(static_cast<int32_t>(std::ceil(duration / kFrame)));
    EXPECT_EQ(Camera().GetOrthographicSize(), c.to);
    EXPECT_EQ(layer->ViewCols, c.viewCols);
    EXPECT_EQ(layer->ViewRows, c.viewCols);
    const std::vector<std::string> lines = CamWithoutSync(TakeJournal());
    // Has to be fatal, since the next check indexes the line before the last one.
    ASSERT_GE(lines.size(), 3u);
    // Each step settles the layer; the end calls back, then settles again.
    EXPECT_EQ(lines[lines.size() - 2], "callback");
    EXPECT_EQ(lines.back(), "OnScale " + CamTesting::CamText(c.to));
    EXPECT_EQ(CamCount(lines, "callback"), 1);
  }
  // A size already there calls back at once and starts nothing.
  Camera().SetOrthographicSize(3);
  // The tweener of the last case may still be set; clearing it makes the null check below speak
  // for this call alone.
  MapMain::cameraOrthoSizeTweener = nullptr;
  int32_t calls = 0;
  layer->CameraScaleTo(3, 1, [&calls] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(MapMain::cameraOrthoSizeTweener, nullptr);
  EXPECT_EQ(TakeJournal(), std::vector<std::string>{});
}

TEST_F(CamLayerTest, CameraScaleTakesTheZoomLayerOfTheSizeAndReportsTheCameraSize) {
  struct Case {
    float toValue;
    int32_t viewCols;
  };
  const Case cases[] = {
      {10, 64},             // in no range: layer 0
      {0.5f, 64}, {1, 64},  // layer 0's low bound is not in it: no layer, so 0 again
      {2.5f, 96}, {4, 96}, {5.5f, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toValue);
    layer->CameraScale(c.toValue);
    EXPECT_EQ(layer->ViewCols, c.viewCols);
    EXPECT_EQ(layer->ViewRows, c.viewCols);
    EXPECT_EQ(layer->CurrentArea().Cols, c.viewCols);
    // The argument picks the zoom layer but does not touch the camera, whose size stays 3 in each
    // case; the report gives that size and not the argument.
    EXPECT_EQ(CamWithoutSync(TakeJournal()), std::vector<std::string>{"OnScale 3"});
  }
  // Setting the size settles it too; the same size does nothing.
  layer->SetCameraScale(5.5f);
  EXPECT_EQ(Camera().GetOrthographicSize(), 5.5f);
  EXPECT_EQ(layer->ViewCols, 128);
  EXPECT_EQ(CamWithoutSync(TakeJournal()), std::vector<std::string>{"OnScale 5.5"});
  layer->SetCameraScale(5.5f);
  EXPECT_EQ(TakeJournal(), std::vector<std::string>{});
}

TEST_F(CamLayerTest, ShowMapPutsTheCameraOnTheCellAndReportsTheSizeOnce) {
  layer->Hide();
  layer->ShowMap(40, 60);
  EXPECT_FALSE(layer->IsHide);
  EXPECT_EQ(CameraPos(), CellPos(40, 60));
  EXPECT_EQ(grid->CurrentCol(), 40);
  EXPECT_EQ(grid->CurrentRow(), 60);
  // The area starts at 40 − 32 = 8 and 60 − 32 = 28. It is still 64 cells wide although size 3
  // lies in the range with 96: ShowMap reports the size without taking the zoom layer for it.
  EXPECT_EQ(CamArea(layer->CurrentArea()), "8,28 64x64");
  const std::string suface = "suface " + std::to_string(mapObject->ViewObject().InstanceId());
  // The order is part of the check: the area is synced first, then the surface layer gets the map
  // object, and the size comes last.
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"SyncPos", suface, "OnScale 3"}));
  // Again on the current cell: nothing changed, the size is still reported.
  layer->ShowMap();
  // "SyncPos" is missing because the area has not changed, but the map object is handed to the
  // surface layer again.
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{suface, "OnScale 3"}));
}

TEST_F(CamLayerTest, ScaleToNormalSettlesAtOnceOrTweensFromTheStartScale) {
  struct Case {
    const char* name;
    float size;
    bool isAct;
    float startScale;
    float sizeAfterCall;
    bool tweens;
  };
  // A start scale of 0 means starting from the present size. With 4 the camera is set to 4 within
  // the call and the tween runs from there to 3. Without isAct, or when the size is already
  // normal, no tween is made.
  const Case cases[] = {
      {"already normal", 3, true, 0, 3, false},
      {"at once", 5, false, 0, 3, false},
      {"tweened", 5, true, 0, 5, true},
      {"tweened from a start scale", 5, true, 4, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Camera().SetOrthographicSize(c.size);
    layer->CameraScale(c.size);
    MapMain::cameraOrthoSizeTweener = nullptr;
    // CameraScale above has just written an "OnScale" line, which must not count as a report of
    // ScaleToNormal.
    TakeJournal();
    layer->ScaleToNormal(c.isAct, c.startScale);
    EXPECT_EQ(Camera().GetOrthographicSize(), c.sizeAfterCall);
    if (c.tweens) {
      ASSERT_NE(MapMain::cameraOrthoSizeTweener, nullptr);
      EXPECT_EQ(MapMain::cameraOrthoSizeTweener->Duration(), MapMain::TIME_CAMERA_SCALE);
      EXPECT_EQ(MapMain::cameraOrthoSizeTweener->GetEase(), Ease::OutQuad);
      EXPECT_EQ(TakeJournal(), std::vector<std::string>{});
      Step(9);
      // CameraScaleTo settles the zoom layer on each step; this tween stays silent through nine
      // frames and reports once, in the tenth.
      EXPECT_EQ(TakeJournal(), std::vector<std::string>{});  // settled only at the end
      Step();
    } else {
      EXPECT_EQ(MapMain::cameraOrthoSizeTweener, nullptr);
    }
    EXPECT_EQ(Camera().GetOrthographicSize(), 3);
    EXPECT_EQ(layer->ViewCols, 96);
    EXPECT_EQ(CamWithoutSync(TakeJournal()), std::vector<std::string>{"OnScale 3"});
  }
}

TEST_F(CamLayerTest, TheLayerFollowsABoundObjectWhileShown) {
  auto target = world.runtime.CreateObject("Unit");
  target->GetTransform().SetPosition(CellPos(120, 90) + Vector3{0, 0, -0.5f});
  layer->SetBindObject(target);
  EXPECT_EQ(layer->BindObject(), target);
  Step();
  // Following copies the whole position, z included, unlike a tweened move, which leaves z alone.
  EXPECT_EQ(CameraPos(), (CellPos(120, 90) + Vector3{0, 0, -0.5f}));
  EXPECT_EQ(grid->CurrentCol(), 120);
  EXPECT_EQ(CamArea(layer->CurrentArea()), "88,58 64x64");

  // Hiding pauses the following but keeps the binding: the target's move is ignored here, and one
  // frame after Show the camera has caught up with it.
  layer->Hide();
  target->GetTransform().SetPosition(CellPos(130, 90));
  Step();
  EXPECT_EQ(CameraPos(), (CellPos(120, 90) + Vector3{0, 0, -0.5f}));
  layer->Show();
  Step();
  EXPECT_EQ(CameraPos(), CellPos(130, 90));

  // An empty handle ends the following. The camera stays where it last was and does not return to
  // an earlier place.
  layer->SetBindObject({});
  target->GetTransform().SetPosition(CellPos(140, 90));
  Step();
  EXPECT_EQ(CameraPos(), CellPos(130, 90));
}

TEST_F(CamLayerTest, CameraBindCompMakesTheLayerFollowInEitherOrder) {
  auto target = world.runtime.CreateObject("Unit");
  target->GetTransform().SetPosition(CellPos(120, 90));
  auto binder = target->AddComponent<CameraBindComp>();

  // The binder stores the object until it gets a layer; SetMapBasicLayer then passes it on, so the
  // two calls may come in either order.
  binder->BindingCamera(target);  // no layer yet
  EXPECT_EQ(layer->BindObject(), nullptr);
  binder->SetMapBasicLayer(layer);
  EXPECT_EQ(layer->BindObject(), target);
  Step();
  EXPECT_EQ(CameraPos(), CellPos(120, 90));

  binder->CancelBindingCamera();
  // Cancelling clears the layer's binding and also the binder's own layer and object, so both have
  // to be given again before the camera follows anything.
  EXPECT_EQ(layer->BindObject(), nullptr);
  EXPECT_EQ(binder->BasicLayer(), nullptr);
  EXPECT_EQ(binder->BindObject(), nullptr);

  binder->SetMapBasicLayer(layer);  // no object: the layer is left alone
  EXPECT_EQ(layer->BindObject(), nullptr);
  binder->BindingCamera(target);
  EXPECT_EQ(layer->BindObject(), target);
}

}  // namespace
