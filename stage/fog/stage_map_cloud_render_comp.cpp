/*
 * Eases cloud values texel by texel toward targets and uploads them, with Update running at most
 * one step a frame according to mState. Fixture changes arrive through two queues or a direct add,
 * become ChangeCloud records in allChangeCloud, and Merge moves those records and writes them into
 * the shared CloudBuffer0, from which StepUpdateTexture fills the texture. With the worker
 * running, WorkerPass takes over the fixture and easing work and jumps straight to the upload
 * state. mPassLock guards the fixtures, the records and this layer's use of the buffer, while the
 * queues carry their own lock. Start must run before the cycle moves, because mState begins at
 * None.
 */
#include "stage/fog/stage_map_cloud_render_comp.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "platform/assets/asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "stage/fog/fog_layer_common.h"
#include "stage/fog/fog_texel_space.h"
#include "stage/fog/stage_map_fog_cloud_render.h"

using Platform::Engine::Color;

namespace {

constexpr int32_t kCloudTotal = StageMapFogCloudRender::Total;
constexpr int32_t kCloudSize = StageMapFogCloudRender::TextureSize;

// The lock and the pool are function-local statics, so they are built on first use, whichever
// thread gets there first.
std::mutex& CloudPoolLock() {
  static std::mutex lock;
  return lock;
}

std::deque<std::unique_ptr<ChangeCloud>>& CloudPool() {
  static std::deque<std::unique_ptr<ChangeCloud>> pool;
  return pool;
}

Color CloudColor(float value) { return {value, 0, 0, 1}; }

// Texel i sits at column i % size and row i / size, the same row-major order that ToTexturePos
// produces.
void WriteAll(Platform::Assets::Texture& texture, const std::vector<float>& buffer) {
  for (int32_t i = 0; i < kCloudTotal; ++i)
    texture.SetPixel(i % kCloudSize, i / kCloudSize, CloudColor(buffer[static_cast<size_t>(i)]));
}

// The share of a full blend covered in this step: 0.1 s of a 0.4 s blend gives 0.25. A blend time
// of zero or less would divide badly, so a fixed 0.1 is used instead.
float CloudBlendStep(float elapsed, float blendTime) {
  return blendTime > 0 ? elapsed / blendTime : 0.1f;
}

}  // namespace

// ---- ChangeCloud ----

std::unique_ptr<ChangeCloud> ChangeCloud::Get() {
  std::lock_guard<std::mutex> guard(CloudPoolLock());
  // An empty pool is no failure: the caller gets a new record, which joins the pool once it is
  // handed to Put.
  if (CloudPool().empty()) return std::make_unique<ChangeCloud>();
  std::unique_ptr<ChangeCloud> cloud = std::move(CloudPool().front());
  CloudPool().pop_front();
  return cloud;
}

void ChangeCloud::Put(std::unique_ptr<ChangeCloud> cloud) {
  if (cloud == nullptr) return;
  // Zeroed before it becomes visible in the pool, so Get hands out records with no leftover cur or
  // to.
  cloud->Reset();
  std::lock_guard<std::mutex> guard(CloudPoolLock());
  CloudPool().push_back(std::move(cloud));
}

size_t ChangeCloud::PoolSize() {
  std::lock_guard<std::mutex> guard(CloudPoolLock());
  return CloudPool().size();
}

void ChangeCloud::ResetForTests() {
  std::lock_guard<std::mutex> guard(CloudPoolLock());
  CloudPool().clear();
}

// ---- FixtureQueue ----

void FixtureQueue::Enqueue(int32_t value) {
  std::lock_guard<std::mutex> guard(mLock);
  mItems.push_back(value);
}

bool FixtureQueue::TryDequeue(int32_t& value) {
  std::lock_guard<std::mutex> guard(mLock);
  if (mItems.empty()) return false;
  value = mItems.front();
  mItems.pop_front();
  return true;
}

void FixtureQueue::Clear() {
  std::lock_guard<std::mutex> guard(mLock);
  mItems.clear();
}

bool FixtureQueue::Empty() const {
  std::lock_guard<std::mutex> guard(mLock);
  return mItems.empty();
}

// ---- StageMapCloudRenderComp ----

void StageMapCloudRenderComp::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<StageMapCloudRenderComp, Platform::Engine::Behaviour>("StageMapCloudRenderComp",
                                                                           "StageMapCloudRenderComp");
}

void StageMapCloudRenderComp::Awake() {
  // Each component adds its own PoolStart records to the process-wide pool.
  for (int32_t i = 0; i < PoolStart; ++i) ChangeCloud::Put(std::make_unique<ChangeCloud>());
}

void StageMapCloudRenderComp::Start() {
  Platform::Engine::MeshRenderer& renderer = FogLayer::PrepareRenderer(GetSceneObject(), SortingOrder);
  // A material given through SetMaterial before Start is kept; otherwise the renderer's shared one
  // is taken.
  if (material == nullptr) material = renderer.GetSharedMaterial();
  if (material != nullptr) {
    material->SetFloat("_BlurNumber", static_cast<float>(blurNum));
    if (const StageMapFogCloudRender* render = FogCloudRender())
      material->SetVector(StageMapFogCloudRender::StrViewPos, render->ViewPos());
  }
  // Leaves None, in which Update does nothing.
  mState.store(State::Blending);
}

void StageMapCloudRenderComp::OnDestroy() {
  if (!mThread.joinable()) return;
  // The flag must fall before the join, or the loop would never end. The join can wait for a
  // running pass and the rest of the 50 ms sleep; it is needed because the thread uses this
  // object.
  mThreadStart.store(false);
  mThread.join();
}

StageMapFogCloudRender* StageMapCloudRenderComp::FogCloudRender() const { return fogCloudRender.Get(); }

void StageMapCloudRenderComp::SetFogCloudRender(StageMapFogCloudRender* render) {
  fogCloudRender = Platform::Engine::HandleOf(render);
  {
    // The worker reads shared during its pass, so the pointer is swapped only between passes.
    std::lock_guard<std::mutex> guard(mPassLock);
    shared = render != nullptr ? render->Shared() : nullptr;
  }
  if (material != nullptr && render != nullptr) material->SetVector(StageMapFogCloudRender::StrViewPos, render->ViewPos());
}

// Without a bound render the layer counts as in the background, so adds go straight to
// AddFixtureNow, which ignores them while shared is null.
bool StageMapCloudRenderComp::InBackGround() const { return shared == nullptr || shared->inBackGround.load(); }

void StageMapCloudRenderComp::AddFixtureItem(int32_t index) {
  if (!InBackGround()) {
    // In the foreground the add waits for the next FixtureStep, so the caller does not wait on a
    // running pass.
    mAdded_fixture.Enqueue(index);
    return;
  }
  std::lock_guard<std::mutex> guard(mPassLock);
  AddFixtureNow(index);
}

void StageMapCloudRenderComp::AddFixtureItems(const std::vector<int32_t>& indexes) {
  for (const int32_t index : indexes) AddFixtureItem(index);
}

// Removal is queued even in the background, unlike an add, and takes effect in the next
// FixtureStep.
void StageMapCloudRenderComp::RemoveFixtureItem(int32_t index) { mRemoved_fixture.Enqueue(index); }

void StageMapCloudRenderComp::CloseFixures() {
  // closeFixture is set before beginChange, so a worker pass that sees beginChange also reads the
  // new open or closed choice.
  closeFixture.store(true);
  beginChange.store(true);
  closeBlend.store(true);
}

void StageMapCloudRenderComp::ReseFixures() {
  closeFixture.store(false);
  beginChange.store(true);
}

int32_t StageMapCloudRenderComp::ToTextureColorIndex(int32_t mapGrid) const {
  return shared != nullptr ? shared->TexelMap().GridIndexToTexelIndex(mapGrid) : -1;
}

// REQUIRES: mPassLock held.
void StageMapCloudRenderComp::AddFixtureNow(int32_t index) {
  // Negative cells and cells already held are ignored, so adding a cell twice does not restart its
  // easing.
  if (index < 0 || allFixures.contains(index) || shared == nullptr) return;
  const FogTexelMap map = shared->TexelMap();
  const int32_t texel = map.GridIndexToTexelIndex(index);
  if (texel < 0) return;
  // X and Y hold the cell's grid position and Z its texel index, which FixtureStep and WorkerPass
  // read back instead of mapping the cell again.
  allFixures.emplace(index, CVector3(map.GridX(index), map.GridY(index), static_cast<float>(texel)));
  SetAlpha(texel, TargetValue());
}

// REQUIRES: mPassLock held (or no other thread running).
void StageMapCloudRenderComp::SetAlpha(int32_t texturePos, float alpha) {
  std::vector<float>& buffer = StageMapFogCloudRender::CloudBuffer0();
  auto drive = [&](int32_t texel) {
    if (texel < 0 || texel >= kCloudTotal) return;
    // A texel already changing keeps its cur and only gets a new target, so a reversal halfway
    // continues from the present value without a jump. Where neighbouring fixtures share a texel,
    // the last call decides its target.
    auto found = allChangeCloud.find(texel);
    if (found != allChangeCloud.end()) {
      found->second->to = alpha;
      return;
    }
    std::unique_ptr<ChangeCloud> cloud = ChangeCloud::Get();
    // A new record starts from what the buffer holds now, so the first eased value follows on from
    // the one last written.
    cloud->cur = buffer[static_cast<size_t>(texel)];
    cloud->to = alpha;
    allChangeCloud.emplace(texel, std::move(cloud));
  };
  drive(texturePos);
  // The offsets are neighbours in rows of 1024 texels: texel 5000 also drives 3975 to 3977 above,
  // 4999 and 5001 beside, and 6023 to 6025 below. Those falling outside the buffer are dropped by
  // the range check in drive.
  for (const int32_t offset : outside_8) drive(texturePos + offset);
}

void StageMapCloudRenderComp::SetDynamicItemPos(int32_t index, const CVector3& pos) {
  if (material == nullptr) return;
  FogLayer::SetDynamicItemPos(*material, allDynamicItemsIndex, position, index, pos);
}

// Splits both indexes into column and row first. In rows of 1024, index 3076 is column 4, row 3,
// so its distance from index 0 is 5.
float StageMapCloudRenderComp::TexDistance(int32_t texIndex1, int32_t texIndex2) {
  return StageMapFogCloudRender::Distance(static_cast<float>(texIndex1 % kCloudSize), static_cast<float>(texIndex1 / kCloudSize),
                                          static_cast<float>(texIndex2 % kCloudSize), static_cast<float>(texIndex2 / kCloudSize));
}

float StageMapCloudRenderComp::GetXWorldLength(float posX) const { return std::fabs(posX - texWLTPos.x); }
float StageMapCloudRenderComp::GetYWorldLength(float posY) const { return std::fabs(posY - texWRBPos.y); }

// Moves on only if the state is still the one the step began in.
void StageMapCloudRenderComp::AdvanceFrom(State from, State to) {
  // A Reset set meanwhile stays.
  mState.compare_exchange_strong(from, to);
}

void StageMapCloudRenderComp::Update() {
  const Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  // Without a runtime dt is 0, so blendTime does not grow and the cycle waits in Blending.
  const float dt = runtime != nullptr ? runtime->DeltaTime() : 0.0f;
  switch (mState.load()) {
    case State::Blending: StepBlending(dt); break;
    case State::NeedUpdate:
      // While the worker runs, the frame leaves this state alone; doing the step here too would
      // take the fixture queues and the state away from it.
      if (!mThreadStart.load()) StepNeedUpdate(dt);
      break;
    case State::MergeMap: StepMergeMap(); break;
    case State::MergeBuffer: StepMergeBuffer(); break;
    case State::UpdateTexture: StepUpdateTexture(); break;
    case State::Reset: StepReset(); break;
    case State::None: break;
  }
}

void StageMapCloudRenderComp::StepBlending(float dt) {
  blendTime += dt;
  // With frames of 0.04 s the sum goes 0.04, 0.08, 0.12, so the third frame moves on. The surplus
  // 0.02 is dropped, not carried over.
  if (blendTime < limitBlendTime) return;
  blendTime = 0;
  AdvanceFrom(State::Blending, State::NeedUpdate);
}

// REQUIRES: mPassLock held.
void StageMapCloudRenderComp::FixtureStep() {
  // Adds are drained before removals, so a cell waiting in both queues ends up removed, whatever
  // order the calls came in.
  int32_t index = 0;
  while (mAdded_fixture.TryDequeue(index)) AddFixtureNow(index);
  while (mRemoved_fixture.TryDequeue(index)) {
    const auto found = allFixures.find(index);
    // Removing a cell that is not held, or removing it twice, does nothing.
    if (found == allFixures.end()) continue;
    // Read before the erase, which invalidates found.
    const auto texel = static_cast<int32_t>(found->second.Z());
    allFixures.erase(found);
    SetAlpha(texel, 0);
  }
}

void StageMapCloudRenderComp::StepNeedUpdate(float dt) {
  // StepUpdateTexture sets the factor back to 0, so a frame of 0.1 s gives 0.25 here. StepMergeMap
  // eases by the factor field instead; mBlendFactor enters the easing only in WorkerPass.
  mBlendFactor = std::clamp(mBlendFactor + CloudBlendStep(dt, textureBlendTime), 0.0f, 1.0f);
  {
    std::lock_guard<std::mutex> guard(mPassLock);
    mElapsed = 0.4f;
    FixtureStep();
  }
  AdvanceFrom(State::NeedUpdate, State::MergeMap);
}

// REQUIRES: mPassLock held.
void StageMapCloudRenderComp::Merge(float stepFactor) {
  std::vector<float>& buffer = StageMapFogCloudRender::CloudBuffer0();
  // The snapshot is taken once, so all texels in this pass are judged against the same view even
  // if the view moves meanwhile.
  const FogTexelRect smooth = shared != nullptr ? shared->Snapshot().smooth : FogTexelRect{};
  std::vector<int32_t> finished;
  for (auto& [texel, cloud] : allChangeCloud) {
    // A record that reaches its target stays until the next Merge. StepUpdateTexture uploads only
    // texels that have a record, so dropping it at once would leave its final value out of the
    // texture.
    if (std::fabs(cloud->cur - cloud->to) < 0.001f) {
      finished.push_back(texel);
      continue;
    }
    const bool inside = smooth.Contains(texel % kCloudSize, texel / kCloudSize);
    // Inside the view each pass covers a share of what is left: from 0 to 1 with a step of 0.4,
    // cur goes 0.4, 0.64, 0.784. Outside it the texel jumps to its target, as nobody sees the
    // change.
    cloud->cur = inside ? cloud->cur + (cloud->to - cloud->cur) * stepFactor : cloud->to;
    buffer[static_cast<size_t>(texel)] = cloud->cur;
  }
  // Erased after the loop, because erasing the current entry would break the range-for. The record
  // goes back to the pool before its empty map entry is removed.
  for (const int32_t texel : finished) {
    const auto found = allChangeCloud.find(texel);
    ChangeCloud::Put(std::move(found->second));
    allChangeCloud.erase(found);
  }
}

void StageMapCloudRenderComp::StepMergeMap() {
  {
    std::lock_guard<std::mutex> guard(mPassLock);
    Merge(std::clamp(factor, 0.0f, 1.0f));
  }
  AdvanceFrom(State::MergeMap, State::MergeBuffer);
}

void StageMapCloudRenderComp::StepMergeBuffer() {
  OnMergeBuffer(blurNum);
  AdvanceFrom(State::MergeBuffer, State::UpdateTexture);
}

void StageMapCloudRenderComp::OnMergeBuffer(int32_t count) {
  // Smoothing is skipped in the background; the state still moves on below.
  if (!InBackGround()) {
    std::lock_guard<std::mutex> guard(mPassLock);
    std::vector<float>& buffer = StageMapFogCloudRender::CloudBuffer0();
    for (int32_t pass = 0; pass < count; ++pass) {
      for (const auto& [texel, cloud] : allChangeCloud) {
        // Works in place in ascending texel order, so later texels read neighbours already
        // smoothed. Only the buffer changes, not cur, so the next Merge starts again from the
        // unsmoothed value.
        float sum = buffer[static_cast<size_t>(texel)];
        for (const int32_t offset : outside_8) {
          const int32_t other = texel + offset;
          if (other >= 0 && other < kCloudTotal) sum += buffer[static_cast<size_t>(other)];
        }
        // The divisor stays 9 and neighbours off the buffer add nothing. For a lone 3x3 block at
        // 0.4, the first corner sums itself and three neighbours: 1.6 / 9, about 0.18.
        buffer[static_cast<size_t>(texel)] = sum / 9.0f;
      }
    }
  }
  State state = mState.load();
  // The state has already moved when StepMergeBuffer calls AdvanceFrom, which then does nothing.
  // The exchange also keeps a Reset that arrives after the load.
  if (state != State::Reset) mState.compare_exchange_strong(state, State::UpdateTexture);
}

void StageMapCloudRenderComp::StepUpdateTexture() {
  {
    std::lock_guard<std::mutex> guard(mPassLock);
    std::vector<float>& buffer = StageMapFogCloudRender::CloudBuffer0();
    // There are three cases: a new texture and a dirty one take the whole buffer, otherwise only
    // texels with a record are written. The dirty flag is read and cleared in one exchange, so a
    // request made during the upload survives for the next cycle.
    if (mTexture == nullptr) {
      mTexture = std::make_shared<Platform::Assets::Texture>(std::string(TextureName), kCloudSize, kCloudSize,
                                                             Platform::Assets::TextureFormat::RGB565, false);
      WriteAll(*mTexture, buffer);
      if (material != nullptr) material->SetTexture("_MainTex", mTexture);
    } else if (isDirty.exchange(false)) {
      WriteAll(*mTexture, buffer);
    } else {
      for (const auto& [texel, cloud] : allChangeCloud)
        mTexture->SetPixel(texel % kCloudSize, texel / kCloudSize, CloudColor(buffer[static_cast<size_t>(texel)]));
    }
    mTexture->Apply();
  }
  mBlendFactor = 0;
  AdvanceFrom(State::UpdateTexture, State::Blending);
}

void StageMapCloudRenderComp::StepReset() {
  {
    std::lock_guard<std::mutex> guard(mPassLock);
    // Queued adds and removals are dropped too, or they would act on the emptied layer in the next
    // cycle. closeFixture is left as it is, so fixtures added later still aim at 0 while closed.
    mAdded_fixture.Clear();
    mRemoved_fixture.Clear();
    allFixures.clear();
    allChangeCloud.clear();
    if (mTexture != nullptr) {
      std::vector<float>& buffer = StageMapFogCloudRender::CloudBuffer0();
      std::fill(buffer.begin(), buffer.end(), 0.0f);
      // Clearing the records leaves nothing for the partial upload, so the zeroed buffer reaches
      // the texture only through a full write.
      isDirty.store(true);
    }
  }
  blendTime = 0;
  // A plain store, since this step is the one that must leave Reset.
  mState.store(State::Blending);
}

void StageMapCloudRenderComp::WorkerPass() {
  std::lock_guard<std::mutex> guard(mPassLock);
  FixtureStep();
  if (beginChange.load()) {
    // Runs after FixtureStep so that fixtures added in this pass are retargeted as well.
    changeAlpha = closeFixture.load() ? 0 : 1;
    for (const auto& [index, pos] : allFixures) SetAlpha(static_cast<int32_t>(pos.Z()), changeAlpha);
    beginChange.store(false);
  }
  // The step is based on how long the previous pass took: with mBlendFactor at 0 and a pass of
  // 0.02 s, 0.02 / 0.4 gives 0.05.
  if (!allChangeCloud.empty())
    Merge(std::clamp(mBlendFactor + CloudBlendStep(mElapsed, textureBlendTime), 0.0f, 1.0f));
  closeBlend.store(false);
}

void StageMapCloudRenderComp::StartThreadUpdate() {
  // A second call while the thread exists does nothing; assigning over a joinable std::thread
  // would end the program.
  if (mThread.joinable()) return;
  // Set before the thread starts, or the loop could see false and return at once.
  mThreadStart.store(true);
  mThread = std::thread([this] { ThreadUpdate(); });
}

void StageMapCloudRenderComp::ThreadUpdate() {
  while (mThreadStart.load()) {
    if (mState.load() == State::NeedUpdate) {
      const auto begin = std::chrono::steady_clock::now();
      WorkerPass();
      const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
      mElapsed = static_cast<float>(ms * 0.001);
      // Skips MergeMap and MergeBuffer, because WorkerPass has already eased the texels; this path
      // therefore has no smoothing.
      AdvanceFrom(State::NeedUpdate, State::UpdateTexture);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool StageMapCloudRenderComp::IsFixture(int32_t index) const {
  std::lock_guard<std::mutex> guard(mPassLock);
  return allFixures.contains(index);
}

size_t StageMapCloudRenderComp::FixtureCount() const {
  std::lock_guard<std::mutex> guard(mPassLock);
  return allFixures.size();
}

bool StageMapCloudRenderComp::ChangeOf(int32_t texel, float& cur, float& to) const {
  std::lock_guard<std::mutex> guard(mPassLock);
  const auto found = allChangeCloud.find(texel);
  // On false, cur and to keep whatever the caller had in them.
  if (found == allChangeCloud.end()) return false;
  cur = found->second->cur;
  to = found->second->to;
  return true;
}

size_t StageMapCloudRenderComp::ChangingCount() const {
  std::lock_guard<std::mutex> guard(mPassLock);
  return allChangeCloud.size();
}
