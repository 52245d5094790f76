// The scene helpers: cloning and hiding children, paths and lookups,
// components by name, scripted components by path, layers, UI rectangles,
// vector helpers and per-transform smoothing.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "game_utils/transform_helper.h"
#include "platform/engine/placement_math.h"
#include "platform/engine/runtime.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

// A stand-in scripted component: its path, and the paths it was bound to.
class SceneHelperScript : public Platform::Engine::Behaviour,
                          public TransformHelper::ScriptedComponent {
 public:
  const std::string& ScriptPath() const override { return path; }
  Platform::Lua::LuaRef BindScript(std::string_view p) override {
    path = std::string(p);
    ++binds;
    return {};
  }
  // Tests also write it directly, to place a script without a bind. The counter then stays 0,
  // which lets a count of 1 prove that BindingLua made the call.
  std::string path;
  int binds = 0;
};

class SceneHelperMarker : public Platform::Engine::Behaviour {};

class TransformHelperSceneTest : public ::testing::Test {
 protected:
  TransformHelperSceneTest() {
    // Types carry a short and a full name. Lookups below use the short one, or a namespace and a
    // name given apart that join to the full one. BindingLua on an object without a script adds
    // the type registered here.
    engine.Registry().Register<SceneHelperScript, Platform::Engine::Behaviour>(
        "LuaScript", "Game.App.Lua.LuaScript");
    engine.Registry().Register<SceneHelperMarker, Platform::Engine::Behaviour>(
        "SceneHelperMarker", "Test.Scene.SceneHelperMarker");
  }
  // The engine owns the object, so the reference dies with it. Where a test destroys something and
  // asks about it later, it takes a handle first.
  Transform& Make(const char* name, Transform* parent = nullptr) {
    return engine.CreateObject(name, parent)->GetTransform();
  }
  std::vector<bool> ActiveFlags(const Transform& parent) {
    std::vector<bool> flags;
    for (int32_t i = 0; i < parent.ChildCount(); ++i)
      flags.push_back(parent.GetChild(i)->GetSceneObject().ActiveSelf());
    return flags;
  }

  Platform::Engine::Runtime engine;
};

TEST_F(TransformHelperSceneTest, AddChildKeepsExistingChildrenAndClonesOnlyWhatIsMissing) {
  struct Row {
    int existing;
    int count;
    size_t cloned;
    std::vector<bool> active;
  };
  // With 5 children and 3 wanted, nothing is cloned and the last two are hidden but not deleted.
  // With 1 child and 3 wanted, two clones join it. With 0 wanted, both children are hidden and
  // nothing is cloned.
  const Row rows[] = {
      {5, 3, 0, {true, true, true, false, false}},
      {1, 3, 2, {true, true, true}},
      {2, 0, 0, {false, false}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.existing * 10 + row.count);
    Transform& parent = Make("Parent");
    Transform& model = Make("Item");
    // Off the origin, so the zero position checked on a clone proves a reset and not an inherited
    // value.
    model.SetLocalPosition({7, 7, 7});
    for (int i = 0; i < row.existing; ++i) Make("Old", &parent);
    const auto made = TransformHelper::AddChild(parent, model, row.count);
    EXPECT_EQ(made.size(), row.cloned);
    EXPECT_EQ(ActiveFlags(parent), row.active);
    for (const auto& clone : made) {
      EXPECT_EQ(clone->GetParent().Get(), &parent);
      EXPECT_EQ(clone->GetLocalPosition(), Vector3{});
      EXPECT_EQ(clone->GetSceneObject().GetName(),
                "(" + std::to_string(clone->GetSceneObject().GetInstanceID()) + ")Item");
    }
  }
}

TEST_F(TransformHelperSceneTest, ClonesOfOneTemplateGetTheirOwnNamesAndActiveFlag) {
  Transform& parent = Make("Parent");
  Transform& model = Make("Cell");
  const auto a = TransformHelper::AddChild(parent, model);
  const auto b = TransformHelper::AddChild(parent, model, false);
  EXPECT_NE(a->GetSceneObject().GetName(), b->GetSceneObject().GetName());
  EXPECT_TRUE(a->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(b->GetSceneObject().ActiveSelf());

  // Without a template the last child serves; a parent with none gets none.
  const auto more = TransformHelper::AddChild(parent, 4);
  ASSERT_EQ(more.size(), 2u);
  // The last child is itself a clone, named like (12)Cell, so its copy gets a second id in front,
  // such as (15)(12)Cell, where the two brackets meet.
  EXPECT_NE(more[0]->GetSceneObject().GetName().find(")("), std::string::npos);
  EXPECT_TRUE(TransformHelper::AddChild(Make("Empty"), 2).empty());
}

TEST_F(TransformHelperSceneTest, PathsLookupsAndImmediateDeletion) {
  Transform& root = Make("Root");
  Transform& panel = Make("Panel", &root);
  Transform& button = Make("Button", &panel);
  Transform& deep = Make("Target", &button);
  // Comes after Panel among the children, and Panel's branch holds a Target too, so a plain depth
  // first search from root would return the deeper one.
  Transform& direct = Make("Target", &root);
  EXPECT_EQ(TransformHelper::ToFileName(root), "Root");
  EXPECT_EQ(TransformHelper::ToFileName(button), "Root/Panel/Button");
  // The parent's own child first, then depth first.
  EXPECT_EQ(TransformHelper::RecursiveFindChild(root, "Target").Get(), &direct);
  EXPECT_EQ(TransformHelper::RecursiveFindChild(panel, "Target").Get(), &deep);
  EXPECT_FALSE(TransformHelper::RecursiveFindChild(root, "Missing"));

  // Taken before the deletion: afterwards the references panel, button, deep and direct name
  // destroyed objects, and the handle is what may still be asked.
  const Handle<Transform> held = Platform::Engine::HandleOf(&panel);
  TransformHelper::DeleteChildren(root);
  EXPECT_EQ(root.ChildCount(), 0);
  EXPECT_FALSE(held);

  Transform& moved = Make("Moved");
  moved.SetLocalScale({3, 3, 3});
  EXPECT_EQ(&TransformHelper::SetParentAndReset(moved, root), &moved);
  EXPECT_EQ(moved.GetParent().Get(), &root);
  EXPECT_EQ(moved.GetLocalScale(), (Vector3{1, 1, 1}));
}

TEST_F(TransformHelperSceneTest, ComponentsByNameAndScriptsByPath) {
  Transform& root = Make("Root");
  Transform& child = Make("Child", &root);
  Transform& hidden = Make("Hidden", &root);
  hidden.GetSceneObject().SetActive(false);
  auto top = root.GetSceneObject().AddComponent<SceneHelperScript>();
  top->path = "UI/MainPanel";
  auto low = child.GetSceneObject().AddComponent<SceneHelperScript>();
  low->path = "UI/Item";
  auto off = hidden.GetSceneObject().AddComponent<SceneHelperScript>();
  off->path = "UI/ItemHidden";
  child.GetSceneObject().AddComponent<SceneHelperMarker>();

  // The path is matched by substring: Item is in the paths of both low and off, but false leaves
  // the inactive object out, so one remains.
  EXPECT_EQ(TransformHelper::GetLuaScriptsInChildren(root.GetSceneObject(), "Item", false).size(), 1u);
  EXPECT_EQ(TransformHelper::GetLuaScriptsInChildren<SceneHelperScript>(root.GetSceneObject(), "UI/",
                                                                         true)
                .size(),
            3u);
  // The search goes up from Child, whose own path UI/Item does not contain the text, so the script
  // on Root is the single result.
  const auto up = TransformHelper::GetLuaScriptsInParent(child.GetSceneObject(), "Panel", false);
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].Get(), top.Get());

  EXPECT_EQ(TransformHelper::GetComponentsInChildren(root.GetSceneObject(), "SceneHelperMarker").size(), 1u);
  EXPECT_EQ(TransformHelper::TransformGetComponentsInChildrenLua(root, "Test.Scene", "SceneHelperMarker").size(),
            1u);
  EXPECT_TRUE(TransformHelper::TransformGetComponentsInChildrenLua(root, "Other", "SceneHelperMarker").empty());
  // An unknown type name gives an empty list in a search, while adding by such a name throws, as
  // checked below.
  EXPECT_TRUE(TransformHelper::GetComponentsInChildren(root.GetSceneObject(), "NoSuchType").empty());

  EXPECT_TRUE(TransformHelper::AddComponentToGameObject(child.GetSceneObject(), "SceneHelperMarker"));
  // Adding by name does not stop at an existing component, so Child now has two markers.
  EXPECT_EQ(child.GetSceneObject().GetComponents<SceneHelperMarker>().size(), 2u);
  EXPECT_THROW(TransformHelper::AddComponentToGameObject(child.GetSceneObject(), "NoSuchType"),
               CommonLang::ArgumentException);

  // Binding reuses the object's scripted component, or adds the registered one.
  TransformHelper::BindingLua(child.GetSceneObject(), "UI/Other");
  EXPECT_EQ(low->path, "UI/Other");
  EXPECT_EQ(low->binds, 1);
  Transform& bare = Make("Bare");
  TransformHelper::BindingLua(bare.GetSceneObject(), "UI/New");
  ASSERT_TRUE(bare.GetSceneObject().GetComponent<SceneHelperScript>());
  EXPECT_EQ(bare.GetSceneObject().GetComponent<SceneHelperScript>()->path, "UI/New");

  auto made = TransformHelper::Create<SceneHelperMarker>("Made");
  EXPECT_EQ(made->GetSceneObject().GetName(), "Made");
}

TEST_F(TransformHelperSceneTest, LayersRectanglesAndLiveness) {
  Transform& root = Make("Root");
  Transform& child = Make("Child", &root);
  TransformHelper::SetLayer(root, 5);
  EXPECT_EQ(child.GetSceneObject().GetLayer(), 5);
  TransformHelper::SetTransformChildLayer(Platform::Engine::HandleOf(&child), 9);
  EXPECT_EQ(root.GetSceneObject().GetLayer(), 5);
  EXPECT_EQ(child.GetSceneObject().GetLayer(), 9);

  const Handle<Transform> gone = Platform::Engine::HandleOf(&child);
  engine.DestroyImmediate(&child.GetSceneObject());
  TransformHelper::SetTransformChildLayer(gone, 3);  // tolerated
  EXPECT_FALSE(TransformHelper::TransformIsAlive(gone));
  // The two checks answer in opposite senses: false for alive and true for null both mean that the
  // object is gone.
  EXPECT_TRUE(TransformHelper::CheckComponentNull(gone));
  EXPECT_TRUE(TransformHelper::GameObjectIsAlive(Platform::Engine::HandleOf(&root.GetSceneObject())));

  EXPECT_EQ(TransformHelper::RectTransform(static_cast<Transform*>(nullptr)), nullptr);
  EXPECT_THROW(TransformHelper::RectTransform(&root), CommonLang::InvalidCastException);
  auto ui = engine.CreateUIObject("Panel");
  Platform::Engine::RectTransform* rect = TransformHelper::RectTransform(ui.Get());
  ASSERT_NE(rect, nullptr);
  TransformHelper::SetRectTransformAnchorMin(*rect, 0, 0);
  TransformHelper::SetRectTransformAnchorMax(*rect, 1, 1);
  TransformHelper::SetRectTransformPivot(*rect, 0, 1);
  TransformHelper::SetRectTransformSizeDelta(*rect, 20, 10);
  TransformHelper::SetRectTransformAnchoredPos3D(*rect, 3, 4, 5);
  // Read before the offsets are set, since those describe the same rectangle and move it.
  EXPECT_EQ(rect->GetAnchoredPosition3D(), (Vector3{3, 4, 5}));
  TransformHelper::SetRectTransformOffsetMin(*rect, 1, 2);
  TransformHelper::SetRectTransformOffsetMax(*rect, -1, -2);
  EXPECT_EQ(rect->GetOffsetMin(), (Vector2{1, 2}));
  EXPECT_EQ(rect->GetOffsetMax(), (Vector2{-1, -2}));
}

TEST(TransformHelperMathTest, EdgesAnglesAndRanges) {
  // The figures fit pivot, size and position as arguments. Left and bottom give position - pivot *
  // size: 10 - 0.5 * 100 = -40. The centre gives position + (0.5 - pivot) * size: 10 + 0.5 * 100 =
  // 60. Right and top give position + (1 - pivot) * size: 10 + 0.5 * 100 = 60.
  EXPECT_EQ(TransformHelper::GetRectTransPosLx(0.5f, 100, 10), -40);
  EXPECT_EQ(TransformHelper::GetRectTransPosCx(0, 100, 10), 60);
  EXPECT_EQ(TransformHelper::GetRectTransPosRx(0.5f, 100, 10), 60);
  EXPECT_EQ(TransformHelper::GetRectTransPosBy(1, 50, 0), -50);
  EXPECT_EQ(TransformHelper::GetRectTransPosCy(1, 50, 0), -25);
  EXPECT_EQ(TransformHelper::GetRectTransPosTy(0, 50, 0), 50);

  struct AngleRow {
    Vector2 v;
    int16_t degrees;
  };
  // Degrees from the x axis, cut towards zero: the fourth vector lies at about -179.99 and gives
  // -179, where rounding would give -180. The zero vector has no direction and yields 0.
  for (const AngleRow& row : {AngleRow{{0, -1}, -90}, AngleRow{{-1, 0}, 180}, AngleRow{{1, 1}, 45},
                              AngleRow{{-1, -0.0001f}, -179}, AngleRow{{0, 0}, 0}})
    EXPECT_EQ(TransformHelper::ToAngle(row.v), row.degrees) << row.v.x << "," << row.v.y;

  struct RangeRow {
    float z, min, max;
    bool inside;
  };
  // Angles are compared after wrapping by 360: 380 to 400 becomes 20 to 40 and holds 30, and -30
  // becomes 330. Swapped ends are accepted. An angle equal to the lower end is outside (30 in 30
  // to 60), yet 720 with both ends at 360 counts as inside.
  for (const RangeRow& row : {RangeRow{30, 380, 400, true}, RangeRow{-30, 320, 340, true},
                              RangeRow{30, 400, 380, true}, RangeRow{30, 30, 60, false},
                              RangeRow{720, 360, 360, true}})
    EXPECT_EQ(TransformHelper::IsZInRange({0, 0, row.z}, row.min, row.max), row.inside) << row.z;

  EXPECT_TRUE(VectorTools::EqualsVector3({1, 1, 1}, {1, 1, 1.000005f}));
  EXPECT_FALSE(VectorTools::EqualsVector3({1, 1, 1}, {1, 1, 1.0001f}));
  EXPECT_TRUE(VectorTools::EqualsVector2({0, 0}, {0.000005f, 0}));
  EXPECT_EQ(VectorTools::Distance(0, 0, 3, 4), 5);
  EXPECT_EQ(VectorTools::Vector3Array(3), std::vector<Vector3>(3));
}

TEST(TransformHelperMathTest, AngleBetweenUpAndTheOtherTransform) {
  Platform::Engine::Runtime engine;
  Transform& from = engine.CreateObject("From")->GetTransform();
  Transform& to = engine.CreateObject("To")->GetTransform();
  to.SetPosition({0, 5, 0});
  // The angle lies between up and the direction from the second argument to the first. The target
  // is straight above here, so it is 0.
  EXPECT_NEAR(VectorTools::GetAngle(to, from), 0, 1e-4);
  to.SetPosition({5, 0, 0});
  EXPECT_NEAR(VectorTools::GetAngle(to, from), 90, 1e-4);
  to.SetPosition({0, -5, 0});
  EXPECT_NEAR(VectorTools::GetAngle(to, from), 180, 1e-4);
  to.SetPosition({0, 0, 0});
  // Both are in the same place, so there is no direction to measure; the result is 0 and not a
  // NaN.
  EXPECT_EQ(VectorTools::GetAngle(to, from), 0);
}

TEST(TransformHelperMathTest, SmoothingKeepsOneVelocityPerTransform) {
  Platform::Engine::Runtime engine;
  // Gives the first smoothing call a frame time of 1/32, the value the replay below uses for its
  // three rounds.
  engine.Step(1.0f / 32);
  auto a = Platform::Engine::HandleOf(&engine.CreateObject("A")->GetTransform());
  auto b = Platform::Engine::HandleOf(&engine.CreateObject("B")->GetTransform());
  // Both start from rest at the origin: the same step gives the same place.
  for (int frame = 0; frame < 3; ++frame) {
    // The speed is kept between frames, one per transform. Were it shared, b would start with the
    // speed a had just gained and the two would drift apart.
    TransformHelper::SetTransformSmoothDamp(a, 10, 0, 0, 0.5f);
    TransformHelper::SetTransformSmoothDamp(b, 10, 0, 0, 0.5f);
    EXPECT_EQ(a->GetPosition(), b->GetPosition());
    engine.Step(1.0f / 32);
  }
  // The engine's formula, step by step, for one transform.
  Vector3 velocity;
  Vector3 expected;
  // Replays the three frames with velocity passed by reference, so each round goes on from the
  // speed of the last. The comparison below is exact, so the helper has to arrive at the same
  // floats, with no speed limit.
  for (int frame = 0; frame < 3; ++frame)
    expected = Platform::Engine::SmoothDamp(expected, {10, 0, 0}, velocity, 0.5f,
                                            std::numeric_limits<float>::infinity(), 1.0f / 32);
  EXPECT_EQ(a->GetPosition(), expected);
  EXPECT_GT(expected.x, 0);
  EXPECT_LT(expected.x, 10);

  // Reaching the target lands on it without overshoot.
  Vector3 v{100, 0, 0};
  // With 0.01 to go at speed 100, a step of a whole second would shoot past. The position is held
  // at the target and the speed set to zero, so a following frame does not carry on beyond it.
  const Vector3 landed =
      Platform::Engine::SmoothDamp({9.99f, 0, 0}, {10, 0, 0}, v, 0.1f,
                                   std::numeric_limits<float>::infinity(), 1.0f);
  EXPECT_EQ(landed, (Vector3{10, 0, 0}));
  EXPECT_EQ(v, Vector3{});
}

}  // namespace
