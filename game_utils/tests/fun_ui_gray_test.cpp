// The gray-out: images get their own copy of the gray material once and
// its switches on every call, labels the gray tag, whole objects both (or
// only their button's gray look); materials load through Fun's loader or
// a given one.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game_utils/fun.h"
#include "game_utils/lang_text_base.h"
#include "game_utils/lifecycle_comp.h"
#include "game_utils/ports/gray_material_port.h"
#include "game_utils/ports/material_asset_loader.h"
#include "game_utils/scale_button.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/shader.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::Image;
using Platform::Engine::Material;
using Platform::Engine::SceneObject;

// A gray material port that counts the copies it hands out.
class GrayTestPort final : public GameUtils::GrayMaterialPort {
 public:
  std::string MatColorGrayName() override { return "TestGray"; }
  // Counts the request before deciding on the answer, so a refused one is counted too. Every
  // answer is a new copy of shared, which lets a test see whether the original was touched.
  std::shared_ptr<Material> MatColorGray() override {
    ++copies;
    if (!giveCopies) return nullptr;
    return std::make_shared<Material>(*shared);
  }
  std::shared_ptr<Material> shared =
      std::make_shared<Material>(Platform::Engine::Shader::Find("UI/Gray"), "TestGray");
  int copies = 0;
  // Set to false to play a port that has no gray material to give.
  bool giveCopies = true;
};

struct GraySwitches {
  int rectMask;
  int enable;
  int useGray;
  friend bool operator==(const GraySwitches&, const GraySwitches&) = default;
};

// Reads the switches from whichever material the image uses at the moment, its own or a shared
// one.
GraySwitches GrayTestSwitches(const Image& image) {
  const auto m = image.GetMaterial();
  return {m->GetInt("_UseRectMask"), m->GetInt("_Enable"), m->GetInt("_UseGray")};
}

class FunUiGrayTest : public ::testing::Test {
 protected:
  // The members declared further down are already built when this body runs, so both the engine
  // and the port can be used here.
  FunUiGrayTest() {
    GameUtils::RegisterGameUtilsComponents(engine.Registry());
    GameUtils::GrayMaterialPort::Install(port);
  }
  // The installed port is static; without this, later tests would keep getting copies from this
  // one's port.
  ~FunUiGrayTest() override { GameUtils::GrayMaterialPort::Install(nullptr); }

  // An empty parent handle gives an object without a parent.
  Handle<SceneObject> Ui(const char* name, const Handle<SceneObject>& parent = {}) {
    return engine.CreateUIObject(name, parent ? &parent->GetTransform() : nullptr);
  }

  Platform::Engine::Runtime engine;
  std::shared_ptr<GrayTestPort> port = std::make_shared<GrayTestPort>();
};

TEST_F(FunUiGrayTest, ImageGetsOneCopyAndItsSwitchesEachCall) {
  struct Row {
    bool show;
    bool useGray;
    GraySwitches expected;
  };
  // show ends up in _Enable and useGray in _UseGray, independently of each other. _UseRectMask is
  // 1 in every row, even when the image is being switched back to normal.
  const std::vector<Row> rows = {
      {true, true, {1, 1, 1}},
      {true, false, {1, 1, 0}},
      {false, true, {1, 0, 1}},
      {false, false, {1, 0, 0}},
  };
  const auto image = Ui("Icon")->AddComponent<Image>();
  std::shared_ptr<Material> first;
  for (const Row& row : rows) {
    Fun::SetImageGray(*image, row.show, true, row.useGray);
    if (first == nullptr) first = image->GetMaterial();
    EXPECT_EQ(GrayTestSwitches(*image), row.expected) << row.show << row.useGray;
  }
  // After the first call the image's material bears the port's gray name, so the next three calls
  // set switches on it and ask for no further copy.
  EXPECT_EQ(port->copies, 1);
  EXPECT_EQ(image->GetMaterial(), first);
  EXPECT_NE(first, port->shared);
  EXPECT_EQ(first->GetName(), "TestGray");
  EXPECT_EQ(image->MaterialDirtyCount(), 5);  // four calls and the material's change
  // The switches went to the copy; the material it was copied from did not even gain the property.
  EXPECT_FALSE(port->shared->HasProperty("_Enable"));

  // A second image gets a copy of its own.
  const auto other = Ui("Other")->AddComponent<Image>();
  Fun::SetImageGray(*other, true, false, true);
  EXPECT_EQ(port->copies, 2);
  EXPECT_NE(other->GetMaterial(), first);
  // The first image still shows its last row, show and useGray both false, so graying the second
  // did not reach it.
  EXPECT_EQ(GrayTestSwitches(*image), (GraySwitches{1, 0, 0}));
}

TEST_F(FunUiGrayTest, ImageThatAlreadyBearsTheGrayNameIsSwitchedInPlace) {
  const auto image = Ui("Icon")->AddComponent<Image>();
  // Here the image wears the port's material itself. Its name is enough to count as gray already,
  // so this very object is switched and nothing is copied.
  image->SetMaterial(port->shared);
  Fun::SetImageGray(*image, true, false, true);
  EXPECT_EQ(port->copies, 0);
  EXPECT_EQ(image->GetMaterial(), port->shared);
  EXPECT_EQ(GrayTestSwitches(*image), (GraySwitches{1, 1, 1}));
}

TEST_F(FunUiGrayTest, MissingGrayCopyLeavesTheDefaultMaterialAlone) {
  port->giveCopies = false;
  const auto image = Ui("Icon")->AddComponent<Image>();
  // Begun just before the call, so the single line counted below comes from the missing copy.
  Platform::Engine::LogCapture capture;
  Fun::SetImageGray(*image, true, false, true);
  EXPECT_FALSE(image->HasOwnMaterial());
  // With no copy to switch, the call must not fall back to setting switches on the image's default
  // material.
  EXPECT_FALSE(image->GetMaterial()->HasProperty("_Enable"));
  EXPECT_EQ(capture.Lines().size(), 1u);
}

TEST_F(FunUiGrayTest, DefaultPortCopiesOneNamedMaterialWithZeroSwitches) {
  // Removing the test's port brings the built-in one back as the current port.
  GameUtils::GrayMaterialPort::Install(nullptr);
  GameUtils::GrayMaterialPort& gray = GameUtils::GrayMaterialPort::Current();
  EXPECT_EQ(gray.MatColorGrayName(), "ColorGray");
  const auto a = gray.MatColorGray();
  const auto b = gray.MatColorGray();
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetName(), "ColorGray");
  // The properties have to exist and be 0 on a new copy, so that it has no gray effect until it is
  // switched on.
  for (const char* name : {"_UseRectMask", "_Enable", "_UseGray"}) {
    EXPECT_TRUE(a->HasProperty(name)) << name;
    EXPECT_EQ(a->GetInt(name), 0) << name;
  }
}

TEST_F(FunUiGrayTest, LangTextGrayFollowsShow) {
  const auto label = Ui("Label")->AddComponent<LangTextBase>();
  label->SetText("Buy");
  Fun::SetLangTextGray(*label, true);
  // The repeated call must not put a second tag in front of the text, or removing one would leave
  // the label gray.
  Fun::SetLangTextGray(*label, true);
  EXPECT_EQ(label->GetText(), std::string(LangTextBase::kGrayTag) + "Buy");
  Fun::SetLangTextGray(*label, false);
  EXPECT_EQ(label->GetText(), "Buy");
}

// A panel: images and labels on the root, an active child and an inactive
// child.
struct GrayTestPanel {
  Handle<SceneObject> root, child, hidden;
  Handle<Image> rootImage, childImage, hiddenImage;
  Handle<LangTextBase> rootText, childText;
};

TEST_F(FunUiGrayTest, TransformGrayCoversActiveImagesAndTextsUnlessTextsAreLeftOut) {
  struct Row {
    bool eliminateTxt;
    bool useGray;
  };
  // The two rows flip both flags together: labels included with the gray switch on, then labels
  // left out with it off.
  for (const Row row : {Row{false, true}, Row{true, false}}) {
    SCOPED_TRACE(row.eliminateTxt);
    GrayTestPanel p;
    p.root = Ui("Panel");
    p.child = Ui("Child", p.root);
    p.hidden = Ui("Hidden", p.root);
    p.rootImage = p.root->AddComponent<Image>();
    p.childImage = p.child->AddComponent<Image>();
    p.hiddenImage = p.hidden->AddComponent<Image>();
    p.rootText = p.root->AddComponent<LangTextBase>();
    p.childText = p.child->AddComponent<LangTextBase>();
    // Made inactive only after its image was added, so the image exists and is skipped purely for
    // being on an inactive object.
    p.hidden->SetActive(false);

    Fun::SetTransformGray(*p.root, true, false, row.eliminateTxt, row.useGray);
    const GraySwitches on{1, 1, row.useGray ? 1 : 0};
    EXPECT_EQ(GrayTestSwitches(*p.rootImage), on);
    EXPECT_EQ(GrayTestSwitches(*p.childImage), on);
    // No material of its own means that the call never reached this image.
    EXPECT_FALSE(p.hiddenImage->HasOwnMaterial());
    EXPECT_EQ(p.rootText->IsGray(), !row.eliminateTxt);
    EXPECT_EQ(p.childText->IsGray(), !row.eliminateTxt);

    // Turning the gray off passes false for eliminateTxt in both rows. In the second row the
    // labels were never grayed, so they simply have to stay as they are.
    Fun::SetTransformGray(*p.root, false, false, false, row.useGray);
    EXPECT_EQ(GrayTestSwitches(*p.childImage).enable, 0);
    EXPECT_FALSE(p.rootText->IsGray());
  }
}

TEST_F(FunUiGrayTest, TransformGrayOnAButtonOnlyRunsTheButtonsGray) {
  auto root = Ui("Button");
  root->AddComponent<ScaleButton>();
  const auto image = root->AddComponent<Image>();
  const auto text = root->AddComponent<LangTextBase>();
  auto child = Ui("Icon", root);
  const auto childImage = child->AddComponent<Image>();

  // The button grays with the gray switch on and its labels too, whatever
  // useGray and eliminateTxt say; each image is touched once (a copy and
  // one refresh after the material change).
  Fun::SetTransformGray(*root, true, false, true, false);
  EXPECT_EQ(GrayTestSwitches(*image), (GraySwitches{1, 1, 1}));
  EXPECT_EQ(GrayTestSwitches(*childImage), (GraySwitches{1, 1, 1}));
  EXPECT_TRUE(text->IsGray());
  // One copy for each of the two images. Running the button's gray and then the general walk as
  // well would show up in the refresh counts below.
  EXPECT_EQ(port->copies, 2);
  EXPECT_EQ(image->MaterialDirtyCount(), 2);
  EXPECT_EQ(childImage->MaterialDirtyCount(), 2);

  // A button below the object is one more image holder.
  auto panel = Ui("Panel");
  auto inner = Ui("Inner", panel);
  inner->AddComponent<ScaleButton>();
  const auto innerImage = inner->AddComponent<Image>();
  // The button now sits on a child, so its own gray does not take over: the image follows the
  // useGray given here and ends with _UseGray at 0.
  Fun::SetTransformGray(*panel, true, false, false, false);
  EXPECT_EQ(GrayTestSwitches(*innerImage), (GraySwitches{1, 1, 0}));
}

// A loader over a fixed set of materials, recording each path asked.
class GrayTestLoader final : public GameUtils::MaterialAssetLoader {
 public:
  // Records the path before the lookup, so misses appear in asked as well. An unknown path gives
  // null.
  std::shared_ptr<Material> LoadSync(std::string_view path) override {
    asked.emplace_back(path);
    const auto found = materials.find(std::string(path));
    return found != materials.end() ? found->second : nullptr;
  }
  std::map<std::string, std::shared_ptr<Material>> materials;
  std::vector<std::string> asked;
};

TEST_F(FunUiGrayTest, MaterialsLoadThroughFunsLoaderOrTheGivenOne) {
  const auto glow = std::make_shared<Material>(nullptr, "Glow");
  int made = 0;
  std::shared_ptr<GrayTestLoader> funs;
  // The factory refers to locals of this test by reference, so it has to be removed before the
  // test returns.
  GameUtils::MaterialAssetLoader::InstallFactory([&] {
    ++made;
    auto loader = std::make_shared<GrayTestLoader>();
    loader->materials["Materials/Glow"] = glow;
    // Keeps hold of the first loader made, which is the one Fun goes on using, so that its
    // requests can be read later.
    if (funs == nullptr) funs = loader;
    return loader;
  });
  EXPECT_EQ(Fun::GetMaterial("Materials/Glow"), glow);
  EXPECT_EQ(Fun::GetMaterial("Materials/Missing"), nullptr);
  EXPECT_EQ(made, 1);  // Fun keeps its loader
  EXPECT_EQ(funs->asked, (std::vector<std::string>{"Materials/Glow", "Materials/Missing"}));

  GrayTestLoader given;
  given.materials["Panel/Mat"] = glow;
  EXPECT_EQ(Fun::GetMaterial(given, "Panel/Mat"), glow);
  // A given loader is the only one asked: a path it lacks is not looked up in Fun's loader, whose
  // count of requests stays at 2.
  EXPECT_EQ(Fun::GetMaterial(given, "Materials/Glow"), nullptr);
  EXPECT_EQ(funs->asked.size(), 2u);

  // Installing a factory also makes Fun let go of the loader it kept; otherwise the next call
  // would still find the material.
  GameUtils::MaterialAssetLoader::InstallFactory({});
  EXPECT_EQ(Fun::GetMaterial("Materials/Glow"), nullptr);  // the default finds nothing
  EXPECT_EQ(made, 1);
}

}  // namespace
