/*
 * Eases cloud texels toward 0 or 1, blurs the part in view and uploads the result as the rendered
 * cloud layer's texture. Work alternates between threads through mState: Update moves Blending to
 * NeedUpdate and offers the core, CloudNeedUpdate runs one pass and sets UpdateTexture, and the
 * main thread then uploads and returns to Blending. passLock guards the buffers and the shared
 * view pointer during a pass, an upload or a reset. Fixture grids arrive through queues and are
 * taken one per pass, ahead of any easing.
 */
#include "stage/fog/stage_map_render_cloud_comp.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "map/frame/map_main.h"
#include "map_view/stage_map_sync_cloud_comp.h"
#include "platform/assets/asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "stage/fog/fog_layer_common.h"
#include "stage/fog/fog_texel_space.h"
#include "stage/fog/stage_map_fog_cloud_render.h"

namespace {

constexpr int32_t kRenderTotal = StageMapFogCloudRender::Total;
constexpr int32_t kRenderSize = StageMapFogCloudRender::TextureSize;
constexpr int32_t kRenderLast = kRenderSize - 1;

// A steady clock, so changes to the system time cannot distort the elapsed time used for easing.
double RenderCloudSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// ---- Core ----

StageMapRenderCloudComp::Core::Core()
    : colorBuffer(static_cast<size_t>(kRenderTotal)), colorRenderer(static_cast<size_t>(kRenderTotal)), clock(&RenderCloudSeconds) {
  // Gives the first pass a starting point; its elapsed time runs from construction.
  passEnd = clock();
}

// Restarts easing from the value now shown: green holds the start value, alpha the age. A texel
// already easing therefore turns toward the new target without a jump, and the map keeps just the
// latest target. Out-of-range indexes, such as -1, are ignored.
void StageMapRenderCloudComp::Core::BeginChange(int32_t texel, int32_t target) {
  if (texel < 0 || texel >= kRenderTotal) return;
  CloudWorkTexel& color = colorBuffer[static_cast<size_t>(texel)];
  color.g = color.r;
  color.a = 0;
  allUpdatedPixels[texel] = target;
}

// Without shared state there is no texel map to convert the grid, so nothing starts.
void StageMapRenderCloudComp::Core::ApplyFixture(int32_t mapGrid, int32_t target) {
  if (shared == nullptr) return;
  BeginChange(shared->TexelMap().GridIndexToTexelIndex(mapGrid), target);
}

// Runs one pass, and only when the state is NeedUpdate; otherwise the timer and buffers are
// untouched. passLock is held throughout.
void StageMapRenderCloudComp::Core::CloudNeedUpdate() {
  std::lock_guard<std::mutex> guard(passLock);
  if (mState.load() != State::NeedUpdate) return;
  // Measured from the end of the last easing pass. Fixture passes return before passEnd is moved,
  // so their time is included.
  usedTime = static_cast<float>(clock() - passEnd);
  int32_t grid = 0;
  // Additions go before removals and each ends the pass. Easing therefore waits until both queues
  // are empty: two added and one removed grid take three passes first.
  if (mAdded_fixture.TryDequeue(grid)) {
    ApplyFixture(grid, 1);
    // The time of this pass counts toward the next one's easing.
    mState.store(State::Blending);
    return;
  }
  if (mRemoved_fixture.TryDequeue(grid)) {
    ApplyFixture(grid, 0);
    mState.store(State::Blending);
    return;
  }
  const float lerpTime = LerpTime.load();
  for (auto it = allUpdatedPixels.begin(); it != allUpdatedPixels.end();) {
    CloudWorkTexel& color = colorBuffer[static_cast<size_t>(it->first)];
    const auto target = static_cast<float>(it->second);
    const float age = color.a + usedTime;
    // A lerp time of zero or less gives 2, which finishes the change at once. With lerp time 2 and
    // two passes 0.5 apart, a texel going from 0 to 1 has ages 0.5 and 1.0, so k is 0.25 then 0.5,
    // and red follows the same values.
    const float k = lerpTime > 0 ? age / lerpTime : 2.0f;
    if (k > 1) {
      // Snaps to the exact target and drops the entry, so settled texels cost nothing in later
      // passes. At k of exactly 1 the entry stays for one more pass.
      color = {target, 0, 0};
      it = allUpdatedPixels.erase(it);
      continue;
    }
    color.r = color.g + (target - color.g) * std::max(k, 0.0f);
    color.a = age;
    ++it;
  }
  // Blue is refilled from the eased values each pass, so blurring does not pile up from one pass
  // to the next.
  for (size_t i = 0; i < colorBuffer.size(); ++i) colorRenderer[i].b = colorBuffer[i].r;
  blursLastPass = 0;
  // The blur is skipped in the background or without a valid view; red then keeps what an earlier
  // blur left.
  if (shared != nullptr && !shared->inBackGround.load() && shared->Snapshot().valid) {
    // A negative BlurNum runs no rounds and is recorded as 0.
    const int32_t blurs = std::min(BlurNum.load(), MaxBlur);
    for (int32_t i = 0; i < blurs; ++i) BlurRenderInViewArea();
    blursLastPass = std::max(blurs, 0);
  }
  passEnd = clock();
  // The drawn buffer waits for the main thread's upload.
  State expected = State::NeedUpdate;
  // Moves on only if the state is still NeedUpdate, so a state stored by another thread during the
  // pass is not overwritten.
  mState.compare_exchange_strong(expected, State::UpdateTexture);
}

// Averages the texel with the diagonal neighbours that exist. Corner (0, 0) has just (1, 1) and
// divides by 2; (0, 5) has (1, 4) and (1, 6) and divides by 3.
void StageMapRenderCloudComp::Core::BlurEdgeTexel(int32_t col, int32_t row) {
  CloudDrawnTexel& texel = colorRenderer[static_cast<size_t>(col + row * kRenderSize)];
  float sum = texel.b;
  int32_t count = 1;
  for (const int32_t dRow : {-1, 1}) {
    for (const int32_t dCol : {-1, 1}) {
      const int32_t c = col + dCol, r = row + dRow;
      if (c < 0 || c > kRenderLast || r < 0 || r > kRenderLast) continue;
      sum += colorRenderer[static_cast<size_t>(c + r * kRenderSize)].b;
      ++count;
    }
  }
  texel.b = texel.r = sum / static_cast<float>(count);
}

// Blurs in place, row by row, so the two diagonals of the row above may already hold this round's
// values while the row below holds older ones. Changing the scan order changes the picture.
void StageMapRenderCloudComp::Core::BlurRenderInViewArea() {
  const FogTexelRect rect = shared != nullptr ? shared->ValidViewRect() : FogTexelRect{};
  for (int32_t row = rect.sy; row <= rect.ey; ++row) {
    if (row == 0 || row == kRenderLast) {
      for (int32_t col = rect.sx; col <= rect.ex; ++col) BlurEdgeTexel(col, row);
      continue;
    }
    int32_t col = rect.sx;
    // Handles column 0 apart, then steps on so the inner loop starts at 1, where a left neighbour
    // exists.
    if (col == 0 && col <= rect.ex) BlurEdgeTexel(col++, row);
    // Away from the edges all four diagonals are inside (same order of
    // addition as at the edges).
    const int32_t innerEnd = std::min(rect.ex, kRenderLast - 1);
    CloudDrawnTexel* at = colorRenderer.data() + row * kRenderSize;
    for (; col <= innerEnd; ++col) {
      CloudDrawnTexel& texel = at[col];
      // With 1024 texels to a row, -1025 and -1023 are the diagonals above, +1023 and +1025 those
      // below. The offsets hold only for that width.
      texel.b = texel.r = (texel.b + at[col - 1025].b + at[col - 1023].b + at[col + 1023].b + at[col + 1025].b) / 5.0f;
    }
    // The inner loop stops at column 1022, leaving col at 1023 when the rectangle reaches the
    // right edge.
    if (rect.ex == kRenderLast && col == kRenderLast) BlurEdgeTexel(col, row);
  }
}

// Averages by linear index over the outside_8 offsets. Neighbours before the first or past the
// last texel are left out of both the sum and the divisor.
void StageMapRenderCloudComp::Core::BlurRenderAll() {
  for (int32_t i = 0; i < kRenderTotal; ++i) {
    float sum = colorRenderer[static_cast<size_t>(i)].b;
    int32_t count = 1;
    for (const int32_t offset : outside_8) {
      const int32_t other = i + offset;
      if (other < 0 || other >= kRenderTotal) continue;
      sum += colorRenderer[static_cast<size_t>(other)].b;
      ++count;
    }
    CloudDrawnTexel& texel = colorRenderer[static_cast<size_t>(i)];
    texel.b = texel.r = sum / static_cast<float>(count);
  }
}

// ---- the component ----

void StageMapRenderCloudComp::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<StageMapRenderCloudComp, Platform::Engine::Behaviour>("StageMapRenderCloudComp",
                                                                           "StageMapRenderCloudComp");
}

// The texture is made here so that Start can bind it to the material.
void StageMapRenderCloudComp::Awake() {
  mTexture = std::make_shared<Platform::Assets::Texture>(std::string(TextureName), kRenderSize, kRenderSize,
                                                         Platform::Assets::TextureFormat::RGB565, false);
}

void StageMapRenderCloudComp::Start() {
  Platform::Engine::MeshRenderer& renderer = FogLayer::PrepareRenderer(GetSceneObject(), SortingOrder);
  materialAsset = FogLayer::LoadMaterial(std::string(MaterialPath));
  if (materialAsset != nullptr) renderer.SetSharedMaterial(materialAsset->GetMaterial());
  // Read back from the renderer, so a failed load still leaves whatever material the renderer
  // already had.
  material = renderer.GetSharedMaterial();
  if (material != nullptr) {
    material->SetTexture("_MainTex", mTexture);
    if (const StageMapFogCloudRender* render = FogCloudRender())
      material->SetVector(StageMapFogCloudRender::StrViewPos, render->ViewPos());
  }
  ResetAllDynamicPos();
  // Starts the pass cycle, after the texture and material are bound.
  core->mState.store(State::Blending);
}

// Only flags the core; its buffers are not released here.
void StageMapRenderCloudComp::OnDestroy() { core->isDestroy.store(true); }

StageMapFogCloudRender* StageMapRenderCloudComp::FogCloudRender() const { return fogCloudRender.Get(); }

// The pass reads the shared pointer on another thread, so it is swapped under passLock and cannot
// change midway through a pass.
void StageMapRenderCloudComp::SetFogCloudRender(StageMapFogCloudRender* render) {
  fogCloudRender = Platform::Engine::HandleOf(render);
  {
    std::lock_guard<std::mutex> guard(core->passLock);
    core->shared = render != nullptr ? render->Shared() : nullptr;
  }
  if (material != nullptr && render != nullptr) material->SetVector(StageMapFogCloudRender::StrViewPos, render->ViewPos());
}

void StageMapRenderCloudComp::ResetAllDynamicPos() {
  if (material != nullptr)
    FogLayer::ResetAllDynamicPos(*material, allDynamicItemsIndex);
  else
    allDynamicItemsIndex.clear();
}

void StageMapRenderCloudComp::SetDynamicItemPos(int32_t index, const CVector3& pos) {
  if (material == nullptr) return;
  FogLayer::SetDynamicItemPos(*material, allDynamicItemsIndex, position, index, pos);
}

// Only queues the grids; their texels begin to change when a later pass dequeues them.
void StageMapRenderCloudComp::AddFixtureItems(const std::vector<int32_t>& mapGrids) {
  for (const int32_t grid : mapGrids) core->mAdded_fixture.Enqueue(grid);
}

int32_t StageMapRenderCloudComp::ToTextureIndex(int32_t mapGrid) const {
  return core->shared != nullptr ? core->shared->TexelMap().GridIndexToTexelIndex(mapGrid) : -1;
}

// Acts once per frame on the current state. NeedUpdate falls to the default: the main thread has
// nothing to do until the pass ends.
void StageMapRenderCloudComp::Update() {
  const Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  const float dt = runtime != nullptr ? runtime->DeltaTime() : 0.0f;
  switch (core->mState.load()) {
    case State::Blending: UpdateBlending(dt); break;
    case State::UpdateTexture: UpdateTexture(); break;
    case State::Reset: UpdateReset(); break;
    default: break;
  }
}

// Uses the directly set sync component if there is one, else looks it up through MapMain. False
// means nobody took the pass, and UpdateBlending relies on that to retry.
bool StageMapRenderCloudComp::Offer() {
  if (syncCloud != nullptr) return syncCloud->OnRenderMapCloud(core);
  MapMain* frame = MapMain::Instance();
  if (frame == nullptr) return false;
  auto* holder = dynamic_cast<StageMapSyncCloudComp*>(frame->StageMapSyncCloudComp());
  return holder != nullptr && holder->OnRenderMapCloud(core);
}

void StageMapRenderCloudComp::UpdateBlending(float dt) {
  blendTime += dt;
  if (blendTime <= limitBlendTime) return;
  // NeedUpdate comes first: the render thread may run the pass at once.
  core->mState.store(State::NeedUpdate);
  if (Offer()) return;
  // A refused offer would leave the pass waiting for good: back to
  // Blending, and the next frame offers again.
  State expected = State::NeedUpdate;
  // Takes the state back only if it is still NeedUpdate.
  core->mState.compare_exchange_strong(expected, State::Blending);
}

void StageMapRenderCloudComp::UpdateTexture() {
  if (mTexture != nullptr) {
    // Keeps a pass from redrawing the buffer while it is copied.
    std::lock_guard<std::mutex> guard(core->passLock);
    for (int32_t i = 0; i < kRenderTotal; ++i) {
      const CloudDrawnTexel& texel = core->colorRenderer[static_cast<size_t>(i)];
      // Red carries the last blurred value and blue the value from the latest pass; where that
      // pass blurred, the two are equal.
      mTexture->SetPixel(i % kRenderSize, i / kRenderSize, {texel.r, 0, texel.b, 1});
    }
    // Pixels are set first and uploaded together, rather than once per texel.
    mTexture->Apply();
  }
  State expected = State::UpdateTexture;
  core->mState.compare_exchange_strong(expected, State::Blending);
}

// Drops the queued grids and unfinished changes along with the drawn values. The lock matters
// because a pass iterates allUpdatedPixels, and clearing it meanwhile would break the iterator.
void StageMapRenderCloudComp::UpdateReset() {
  std::lock_guard<std::mutex> guard(core->passLock);
  std::fill(core->colorRenderer.begin(), core->colorRenderer.end(), CloudDrawnTexel{});
  core->mAdded_fixture.Clear();
  core->mRemoved_fixture.Clear();
  core->allUpdatedPixels.clear();
  core->mState.store(State::Blending);
}
