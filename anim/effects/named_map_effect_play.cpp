/*
 * Keeps named particle effects in one table for the whole map and one table for each unit id that
 * needs it, both holding EffectRes records. A play call looks its name up first: a hit is updated
 * and replayed at once, while a miss can make a new record and send it through LoadEffect. That
 * load finishes later, and its callback attaches the object, sorts it and then plays it. Hiding
 * closes the record; the save flag decides whether the two HideMap calls also destroy and
 * unregister it.
 */
#include "anim/effects/named_map_effect_play.h"

#include <vector>

#include "anim/ports/map_effect_ports.h"
#include "game_utils/fun.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"

namespace {

// Leaves scaleZ, particleName and effectOrder alone, so a replayed record keeps them and a new one
// needs its scaleZ from the caller.
void NamedFxPlace(EffectRes& res, const Platform::Engine::Vector2& pos, float scale, bool save) {
  res.posX = pos.x;
  res.posY = pos.y;
  res.posZ = 10;
  res.scaleX = scale;
  res.scaleY = scale;
  res.save = save;
}

// What a by-name play sets; posZ stays as it is.
void NamedFxSetUp(EffectRes& res, const std::string& particleName, const Platform::Engine::Vector2& pos,
                  const Platform::Engine::Vector3& scale, int32_t effectOrder, bool save) {
  res.particleName = particleName;
  res.posX = pos.x;
  res.posY = pos.y;
  res.scaleX = scale.x;
  res.scaleY = scale.y;
  res.scaleZ = scale.z;
  res.effectOrder = effectOrder;
  res.save = save;
}

}  // namespace

std::shared_ptr<MapEffectPlay> MapEffectPlay::CreateEffectPlay(const Platform::Engine::Handle<Transform>& transform,
                                                               std::string sortingLayerName, int32_t sortingOrder) {
  // The constructor is private, which rules out make_shared. The player must be owned by a
  // shared_ptr, because the load callbacks rely on weak_from_this.
  std::shared_ptr<MapEffectPlay> play(new MapEffectPlay());
  play->assetLoader = std::make_shared<AssetLoader>();
  play->transform = transform;
  play->sortingLayerName = std::move(sortingLayerName);
  play->sortingOrder = sortingOrder;
  return play;
}

MapEffectPlay::~MapEffectPlay() = default;

void MapEffectPlay::PlayEffectInMap(const std::string& effectName, const std::string& particleName,
                                    const Platform::Engine::Vector2& effectPos,
                                    const Platform::Engine::Vector3& effectScale, int32_t effectOrder, bool save,
                                    EffectRes::OnPlay onPlayCallback) {
  // Read before the Put below, because afterwards a new record would look like an old one and be
  // played without ever being loaded.
  const bool existing = allEffects.ContainsKey(effectName);
  if (!existing && save) allEffects.Put(effectName, std::make_shared<EffectRes>(effectName));
  const std::shared_ptr<EffectRes>* found = allEffects.Find(effectName);
  if (found == nullptr || *found == nullptr) return;  // neither registered nor to be saved
  const std::shared_ptr<EffectRes> res = *found;
  NamedFxSetUp(*res, particleName, effectPos, effectScale, effectOrder, save);
  // An empty callback leaves the one from an earlier play in place.
  if (onPlayCallback) res->onPlay = std::move(onPlayCallback);
  if (existing) {
    res->Play(false);
    return;
  }
  // The weak pointer keeps a pending load from holding the player alive.
  LoadEffect(res, [weak = weak_from_this()](const std::shared_ptr<EffectRes>& loaded) {
    if (const auto self = weak.lock()) self->PlayEffectRes(loaded);
  });
}

void MapEffectPlay::PlayEffectRes(const std::shared_ptr<EffectRes>& effectRes) {
  if (effectRes != nullptr) effectRes->Play(false);
}

// Without save no table is created for the unit, but if one already exists the effect is
// registered there all the same. For unit 7 and "fire" the table key is "fire" and the record is
// named "fire_7".
void MapEffectPlay::PlayEffectInMapToUnit(int64_t unitID, const std::string& effectName,
                                          const std::string& particleName, const Platform::Engine::Vector2& effectPos,
                                          const Platform::Engine::Vector3& effectScale, int32_t effectOrder,
                                          bool save) {
  std::shared_ptr<EffectTable> table = UnitTable(unitID);
  if (table == nullptr && save) table = EnsureUnitTable(unitID);
  const std::shared_ptr<EffectRes>* held = table != nullptr ? table->Find(effectName) : nullptr;
  const std::shared_ptr<EffectRes> res = held != nullptr && *held != nullptr
                                             ? *held
                                             : std::make_shared<EffectRes>(effectName + "_" + std::to_string(unitID));
  NamedFxSetUp(*res, particleName, effectPos, effectScale, effectOrder, save);
  if (table != nullptr) {
    if (held != nullptr && *held != nullptr) {
      res->Play(false);
      return;
    }
    table->Put(effectName, res);
  }
  // The effect name is passed separately because it forms the prefab path; the shorter overload
  // would use the record's name and ask for "fire_7" instead of "fire".
  LoadEffect(effectName, res, [weak = weak_from_this()](const std::shared_ptr<EffectRes>& loaded) {
    if (const auto self = weak.lock()) self->PlayEffectRes(loaded);
  });
}

// On a hit the callback runs before this method returns; on a miss it runs once the load is done.
// In both cases it comes after Play.
void MapEffectPlay::PlayerEffectToUnit(const std::string& effectName, int64_t unitID,
                                       const Platform::Engine::Vector2& pos, UnitCallback callback, float scale,
                                       bool save, bool isLoop, bool isTop) {
  const std::shared_ptr<EffectTable> table = EnsureUnitTable(unitID);
  if (const std::shared_ptr<EffectRes>* held = table->Find(effectName); held != nullptr && *held != nullptr) {
    const std::shared_ptr<EffectRes> res = *held;
    NamedFxPlace(*res, pos, scale, save);  // the order stays as loaded
    res->Play(isLoop);
    if (callback) callback(unitID, res);
    return;
  } else if (held != nullptr) {
    Fun::OutputLog(1, "Effect Null .....111");
  }
  const auto res = std::make_shared<EffectRes>(effectName);
  NamedFxPlace(*res, pos, scale, save);
  res->scaleZ = 1;
  // An unsaved record stays out of the table, so a later call with the same name loads a new
  // object.
  if (save) table->Put(effectName, res);
  LoadEffect(res, [unitID, callback = std::move(callback), isLoop, isTop](const std::shared_ptr<EffectRes>& loaded) {
    // Runs after LoadEffect has set the usual order, so 320 replaces it; an effect on top keeps
    // the order from the load.
    if (!isTop) loaded->ChangeOrder(320);
    loaded->Play(isLoop);
    if (callback) callback(unitID, loaded);
  });
}

void MapEffectPlay::PlayerEffectToUnit(const std::string& effectName, const MapEffectUnit& unitObj,
                                       const Platform::Engine::Vector2& targetPos, float scale, bool save,
                                       bool isLoop, bool isTop) {
  PlayerEffectToUnit(effectName, unitObj.ID(), targetPos, {}, scale, save, isLoop, isTop);
}

// Works on the map-wide table, not the unit's own. Playing a saved effect for a second unit
// therefore moves the one shared record there. The position is read once at the call, so the
// effect does not follow the unit.
void MapEffectPlay::PlayEffectToUnit(const std::string& effectName, const MapEffectUnit& unitObj, bool save) {
  if (const std::shared_ptr<EffectRes>* held = allEffects.Find(effectName); held != nullptr && *held != nullptr) {
    EffectRes& res = **held;
    res.posX = unitObj.MapPosX();
    res.posY = unitObj.MapPosY();
    res.scaleX = res.scaleY = 0.2f;
    res.Play(true);
    return;
  }
  const auto res = std::make_shared<EffectRes>(effectName);
  res->posX = unitObj.MapPosX();
  res->posY = unitObj.MapPosY();
  res->scaleX = res->scaleY = 0.2f;
  res->save = save;
  if (save) allEffects.Put(effectName, res);
  LoadEffect(res, [](const std::shared_ptr<EffectRes>& loaded) {
    loaded->ChangeOrder(320);
    loaded->Play(true);
  });
}

void MapEffectPlay::RemoveEffectUnit(int64_t unitID) {
  const std::shared_ptr<EffectTable> table = UnitTable(unitID);
  if (table == nullptr) return;
  std::vector<std::string> names;
  // The names are copied first so that removing entries does not disturb the key range being
  // walked.
  for (const std::string& name : table->Keys()) names.push_back(name);
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (const std::shared_ptr<EffectRes>* held = table->Find(*it)) DestroyRes(*held);
    table->Remove(*it);
  }
  unitEffects.Remove(unitID);
}

// Closes the effect without destroying its object, unlike HideMapEffectByUnitIdEffectName.
void MapEffectPlay::HideUnitEffect(int64_t unitID, const std::string& effectName) {
  const std::shared_ptr<EffectTable> table = UnitTable(unitID);
  const std::shared_ptr<EffectRes>* held = table != nullptr ? table->Find(effectName) : nullptr;
  if (held == nullptr) return;
  // Kept registered while its object lives, saved or not.
  if (*held == nullptr || !(*held)->Close()) table->Remove(effectName);
}

void MapEffectPlay::HideMapEffectByEffectName(const std::string& effectName) {
  const std::shared_ptr<EffectRes>* held = allEffects.Find(effectName);
  if (held == nullptr || *held == nullptr) return;
  // A shared copy, so the record does not depend on the table entry that is removed below.
  const std::shared_ptr<EffectRes> res = *held;
  res->Close();
  // The flag comes from the latest PlayEffectInMap call for this name, so a replay with save off
  // turns a kept effect into one that is destroyed here.
  if (res->save) return;
  DestroyRes(res);
  allEffects.Remove(effectName);
}

void MapEffectPlay::HideMapEffectByUnitIdEffectName(int64_t unitId, const std::string& effectName) {
  const std::shared_ptr<EffectTable> table = UnitTable(unitId);
  const std::shared_ptr<EffectRes>* held = table != nullptr ? table->Find(effectName) : nullptr;
  if (held == nullptr || *held == nullptr) return;
  const std::shared_ptr<EffectRes> res = *held;
  res->Close();
  if (res->save) return;
  DestroyRes(res);
  table->Remove(effectName);
  // Drops the unit's table with its last effect, so no empty table stays behind for that unit.
  if (table->Count() == 0) unitEffects.Remove(unitId);
}

std::shared_ptr<EffectRes> MapEffectPlay::GetMapEffectResByEffectName(const std::string& effectName) const {
  const std::shared_ptr<EffectRes>* held = allEffects.Find(effectName);
  return held != nullptr ? *held : nullptr;
}

// Null stands for an unknown unit, an unknown name and an empty entry alike.
std::shared_ptr<EffectRes> MapEffectPlay::GetMapEffectResByEffectName(int64_t unitId,
                                                                      const std::string& effectName) const {
  const std::shared_ptr<EffectTable> table = UnitTable(unitId);
  const std::shared_ptr<EffectRes>* held = table != nullptr ? table->Find(effectName) : nullptr;
  return held != nullptr ? *held : nullptr;
}

void MapEffectPlay::LoadEffect(const std::shared_ptr<EffectRes>& effectRes, LoadCallback callback) {
  if (effectRes == nullptr) return;
  LoadEffect(effectRes->name, effectRes, std::move(callback));
}

void MapEffectPlay::LoadEffect(const std::string& effectName, const std::shared_ptr<EffectRes>& effectRes,
                               LoadCallback callback) {
  if (effectRes == nullptr) return;
  // The callback holds the record strongly, since an unsaved one may be in no table and would
  // otherwise be gone before the load ends. The player is held weakly.
  assetLoader->LoadParticleGameObjectASync(
      kEffectRoot + effectName, transform,
      [weak = weak_from_this(), effectRes, callback = std::move(callback)](AssetLoader::GameObject object) {
        const auto self = weak.lock();
        if (self == nullptr) {
          // The player went away while loading: nobody would ever hide it.
          if (Platform::Engine::SceneObject* o = object.Get()) o->GetRuntime().Destroy(o);
          return;
        }
        // An effectOrder of 0 means none was chosen: with a player order of 300, 0 gives 300 and
        // 12 gives 12.
        const int32_t order = effectRes->effectOrder != 0 ? effectRes->effectOrder : self->sortingOrder;
        effectRes->SetGameObject(object, self->sortingLayerName, order);
        // Comes last because the callbacks play or reorder the object that SetGameObject has just
        // attached.
        if (callback) callback(effectRes);
      });
}

void MapEffectPlay::DestroyRes(const std::shared_ptr<EffectRes>& res) {
  if (res == nullptr) return;
  res->Close();
  if (Platform::Engine::SceneObject* object = res->gameObject.Get()) object->GetRuntime().Destroy(object);
  // Others may still hold this record, so its handle is cleared and no longer refers to the
  // destroyed object.
  res->gameObject = {};
}

std::shared_ptr<MapEffectPlay::EffectTable> MapEffectPlay::UnitTable(int64_t unitID) const {
  const std::shared_ptr<EffectTable>* table = unitEffects.Find(unitID);
  return table != nullptr ? *table : nullptr;
}

// The returned table is the registered one, so what the caller puts in it is seen by later lookups
// for the unit.
std::shared_ptr<MapEffectPlay::EffectTable> MapEffectPlay::EnsureUnitTable(int64_t unitID) {
  if (auto table = UnitTable(unitID)) return table;
  auto table = std::make_shared<EffectTable>();
  unitEffects.Put(unitID, table);
  return table;
}
