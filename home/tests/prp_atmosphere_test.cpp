// Atmosphere props (effects scaled once, the sprite fade) and the building
// area quad (shared textures per footprint size, a second footprint of
// the same size keeping the first one's place).

#include <memory>

#include "home/tests/prp_fixture.h"
#include "home/view/building_area_obj.h"
#include "home/view/home_atmosphere_object.h"
#include "map/element_area.h"
#include "map/frame/map_main.h"
#include "platform/assets/asset.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"

namespace PrpTesting {
namespace {

using Platform::Engine::Vector3;

using PrpAtmosphereTest = PrpTest;

// The effect starts at scale 2, so one binding gives 2 * 0.06 = 0.12. Scaling again on the second
// binding would give 0.0072.
TEST_F(PrpAtmosphereTest, EffectIsScaledOnceAndGoesBackOnDispose) {
  HomeAtmosphereObject& prop = MakeView<HomeAtmosphereObject>("mess");
  // Set before binding, because the effect is expected to carry this order once it is bound.
  prop.SortingOrder = 320;
  PrpFakeEffect* effect = host.MakeEffect(&prop.GetTransform(), "fx");
  effect->GetTransform().SetLocalScale({2, 2, 2});
  prop.BindEffect(effect);
  prop.BindEffect(effect);
  ASSERT_NE(prop.EffectList(), nullptr);
  EXPECT_EQ(prop.EffectList()->size(), 1u);
  EXPECT_EQ(effect->GetTransform().GetLocalScale(), (Vector3{2 * 0.06f, 2 * 0.06f, 2 * 0.06f}));
  EXPECT_EQ(effect->sortingLayer, "MapSorting");
  EXPECT_EQ(effect->order, 320);
  EXPECT_EQ(prop.ItemSortingOrder(), 320);

  prop.DisposeEffect();
  // After disposal the list is null, not empty, so callers have to test the pointer before reading
  // the size.
  EXPECT_EQ(prop.EffectList(), nullptr);
  EXPECT_TRUE(effect->destroyed);
}

TEST_F(PrpAtmosphereTest, FadeNeedsASprite) {
  HomeAtmosphereObject& bare = MakeView<HomeAtmosphereObject>("bare");
  int32_t calls = 0;
  // Without a sprite the callback is dropped, not called at once, so code that waits for it would
  // get no call.
  bare.DOFade(0.0f, 0.25f, [&] { ++calls; });
  Run(0.5f);
  EXPECT_EQ(calls, 0);

  HomeAtmosphereObject& prop = MakeView<HomeAtmosphereObject>("decor");
  auto sprite = runtime.CreateObject("sprite", &prop.GetTransform())->AddComponent<Platform::Engine::SpriteRenderer>();
  sprite->SetColor({1, 1, 1, 1});
  // The counter is shared with the bare prop and still stands at 0, so a result of 1 means exactly
  // one call. Running 0.5 seconds leaves ample time for the 0.25 second fade.
  prop.DOFade(0.25f, 0.25f, [&] { ++calls; });
  Run(0.5f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(sprite->GetColor().a, 0.25f);
}

TEST_F(PrpAtmosphereTest, AreaQuadKeepsThePlaceForTheSameSizeAndSharesTextures) {
  auto quadObject = runtime.CreateObject("quad", host.sortingNode);
  auto renderer = quadObject->AddComponent<Platform::Engine::MeshRenderer>();
  renderer->SetSharedMaterial(std::make_shared<Platform::Engine::Material>(nullptr, "Area"));
  BuildingAreaObj& quad = *quadObject->AddComponent<BuildingAreaObj>().Get();

  ElementArea first(h.home.GetMapBasicData());
  // A footprint of 2 by 3 cells gives a texture of 64 by 96 pixels, 32 per cell, and a quad scaled
  // by 0.16 per cell.
  first.SetAreaByPivot(1, 1, 2, 3);
  quad.ShowBuildingArea(&h.home, &first);
  const auto texture = quad.Texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 64u);
  EXPECT_EQ(texture->Height(), 96u);
  // The expected colour goes through the texture's own Quantize, so that rounding in the stored
  // pixel does not fail the comparison.
  EXPECT_EQ(texture->GetPixel(10, 50), texture->Quantize(BuildingAreaObj::validColor));
  // The keys seen here fit width + 10 * height: 2 + 30 = 32, and 3 + 30 = 33 for the larger
  // footprint below.
  EXPECT_EQ(quad.AreaKey, 32);
  EXPECT_EQ(renderer->GetMaterial()->GetTexture("_MainTex"), texture);
  EXPECT_EQ(quadObject->GetLayer(), MapMain::Layer());
  EXPECT_EQ(quad.GetTransform().GetLocalScale(), (Vector3{0.16f * 2, 0.16f * 3, 1}));
  EXPECT_EQ(quad.GetTransform().GetLocalPosition().x, 0.0f);

  quad.HideBuildingArea();
  // Hiding moves the object to the cache root's layer, and its position survives until it is shown
  // again.
  EXPECT_EQ(quadObject->GetLayer(), MapMain::CacheRoot->GetLayer());

  // Moved meanwhile (dragged, say): the same size only shows it again.
  quad.GetTransform().SetLocalPosition({9, 9, 0});
  ElementArea sameSize(h.home.GetMapBasicData());
  // The pivot differs but the size does not, so the quad must stay at (9, 9) and ignore the new
  // pivot.
  sameSize.SetAreaByPivot(4, 4, 2, 3);
  quad.ShowBuildingArea(&h.home, &sameSize);
  EXPECT_EQ(quadObject->GetLayer(), MapMain::Layer());
  EXPECT_EQ(quad.GetTransform().GetLocalPosition(), (Vector3{9, 9, 0}));
  ElementArea otherSize(h.home.GetMapBasicData());
  otherSize.SetAreaByPivot(4, 4, 3, 3);
  quad.ShowBuildingArea(&h.home, &otherSize);
  EXPECT_EQ(quad.GetTransform().GetLocalPosition().x, 0.0f);
  EXPECT_EQ(quad.AreaKey, 33);

  // Another quad of that size takes the cached texture.
  auto other = runtime.CreateObject("quad2", host.sortingNode);
  other->AddComponent<Platform::Engine::MeshRenderer>();
  BuildingAreaObj& second = *other->AddComponent<BuildingAreaObj>().Get();
  // The first quad shows 3 by 3 by now, so the 2 by 3 texture has to come from the shared cache.
  // The check compares pointers, not pixels.
  second.ShowBuildingArea(&h.home, &sameSize);
  EXPECT_EQ(second.Texture(), texture);
}

}  // namespace
}  // namespace PrpTesting
