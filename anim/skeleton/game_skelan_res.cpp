/*
 * Loads the files of one skeleton by name and builds a runtime atlas and skeleton data from them,
 * either in one go or with the parse handed to ParseAsync. Both ways run LoadAssets first, then
 * build the atlas, then the data, since each step reads fields that the step before has filled.
 * skelanDataAsset is set last, so a non-null value marks a finished load. CreateDayNightAsset
 * reuses the loaded texts and textures with a second material and so needs an earlier load.
 * Destroy takes down the built objects before the assets under them.
 */
#include "anim/skeleton/game_skelan_res.h"

#include "anim/skeleton/skelan_pool.h"
#include "game_utils/fun.h"
#include "platform/assets/asset.h"
#include "platform/skeleton/skeleton_data.h"
#include "resources/asset_loader.h"

using Platform::Assets::MaterialAsset;
using Platform::Assets::TextAsset;
using Platform::Assets::Texture;
using Platform::Skeleton::Atlas;
using Platform::Skeleton::SkeletonDataAsset;

namespace {

std::shared_ptr<Atlas> GameSkelanResAtlas(const GameSkelanRes& res, const std::shared_ptr<MaterialAsset>& material) {
  if (res.atlasAsset == nullptr) throw Platform::Skeleton::SkeletonFileException("no atlas text for " + res.fileName);
  // A missing material is no error here: the atlas is then built with a null one.
  return std::make_shared<Atlas>(res.atlasAsset->Text(), res.textures,
                                 material != nullptr ? material->GetMaterial() : nullptr);
}

std::shared_ptr<SkeletonDataAsset> GameSkelanResData(const GameSkelanRes& res, std::shared_ptr<Atlas> atlas,
                                                     bool initialize, const std::string& name) {
  if (res.dataAsset == nullptr) throw Platform::Skeleton::SkeletonFileException("no skeleton file for " + res.fileName);
  auto data = SkeletonDataAsset::CreateRuntimeInstance(res.dataAsset->Text(), {std::move(atlas)}, false,
                                                       GameSkelanRes::kDataScale);
  data->SetName(name);
  // GetSkeletonData parses now, so data that fails to parse is caught by the caller's try block;
  // AsyncLoadRes passes false and leaves the parse to ParseAsync.
  if (initialize) data->GetSkeletonData();
  return data;
}

}  // namespace

std::string GameSkelanRes::GetResPath(const std::string& name) { return "Role/" + name + "/"; }

// For fileName "hero" the paths are Role/hero/hero.atlas, Role/hero/hero and
// Role/hero/hero_Material.
void GameSkelanRes::LoadAssets(AssetLoader& loader) {
  const std::string path = GetResPath(fileName);
  atlasAsset = loader.LoadSync<TextAsset>(path + fileName + ".atlas");
  textures = {loader.LoadSync<Texture>(path + fileName)};
  material = loader.LoadSync<MaterialAsset>(path + fileName + "_Material");
}

void GameSkelanRes::LoadRes(AssetLoader& loader) {
  try {
    LoadAssets(loader);
    skelanAtlasAsset = GameSkelanResAtlas(*this, material);
    dataAsset = loader.LoadSync<TextAsset>(GetResPath(fileName) + fileName + ".skel");
    skelanDataAsset = GameSkelanResData(*this, skelanAtlasAsset, true, fileName + "_SkeletonData");
  } catch (const std::exception&) {
    Fun::LogErr("LoadRes Error : fileName = " + fileName);
  }
}

void GameSkelanRes::AsyncLoadRes(AssetLoader& loader, std::function<void(bool)> report) {
  std::shared_ptr<SkeletonDataAsset> data;
  try {
    LoadAssets(loader);
    // LoadRes goes on with a null material, but this path gives up on one.
    if (atlasAsset == nullptr || material == nullptr) return report(false);
    skelanAtlasAsset = GameSkelanResAtlas(*this, material);
    dataAsset = loader.LoadSync<TextAsset>(GetResPath(fileName) + fileName + ".skel");
    if (dataAsset == nullptr) return report(false);
    data = GameSkelanResData(*this, skelanAtlasAsset, false, fileName + "_SkeletonData");
  } catch (const std::exception&) {
    Fun::LogErr("LoadRes Error : fileName = " + fileName);
    return report(false);
  }
  // The callback holds the resource weakly, so a pending parse does not keep a dropped resource
  // alive. skelanDataAsset is set before report runs, so the receiver can use it at once.
  data->ParseAsync([self = weak_from_this(), data, report = std::move(report)](bool ok) {
    const std::shared_ptr<GameSkelanRes> res = self.lock();
    if (res == nullptr) return;
    if (ok) res->skelanDataAsset = data;
    report(ok);
  });
}

void GameSkelanRes::CreateDayNightAsset() {
  try {
    skelanAtlasDayNightAsset = GameSkelanResAtlas(*this, dayNightMaterial);
    // The name differs from the plain data's (hero_DayNight_SkeletonData against
    // hero_SkeletonData), because SkelanPool finds the owner of handed-out data by its name.
    skelanDataDayNightAsset = GameSkelanResData(*this, skelanAtlasDayNightAsset, true, fileName + "_DayNight_SkeletonData");
  } catch (const std::exception& e) {
    // A variant that cannot be built leaves the plain data in use.
    Fun::LogErr("CreateDayNightAsset Error : fileName = " + fileName, e.what());
    // Both are cleared together, and the null atlas makes SkelanPool::SelectData build again on a
    // later request.
    skelanAtlasDayNightAsset = nullptr;
    skelanDataDayNightAsset = nullptr;
  }
}

void GameSkelanRes::Destroy(AssetLoader& loader) {
  if (skelanAtlasAsset != nullptr) skelanAtlasAsset->Clear();
  if (skelanDataAsset != nullptr) skelanDataAsset->Destroy();
  skelanAtlasAsset = nullptr;
  skelanDataAsset = nullptr;
  if (atlasAsset != nullptr) loader.DestroyObject(atlasAsset);
  if (material != nullptr) loader.DestroyObject(material);
  if (skelanAtlasDayNightAsset != nullptr) skelanAtlasDayNightAsset->Clear();
  if (skelanDataDayNightAsset != nullptr) skelanDataDayNightAsset->Destroy();
  skelanAtlasDayNightAsset = nullptr;
  skelanDataDayNightAsset = nullptr;
  if (dayNightMaterial != nullptr) {
    loader.DestroyObject(dayNightMaterial);
    dayNightMaterial = nullptr;
    SkelanPool::RemoveDayNightMat(fileName);
  }
  if (material_additive != nullptr) loader.DestroyObject(material_additive);
  for (const std::shared_ptr<Texture>& texture : textures)
    if (texture != nullptr) loader.DestroyObject(texture);
  textures.clear();
}
