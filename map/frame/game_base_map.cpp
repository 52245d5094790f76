/*
 * Turns camera requests into calls on the camera layer and answers cell queries from the map
 * logic. The cell overloads of a move look up a position in the basic data and pass it to the
 * float overload, which asks for the layer. When the data or the layer is missing the request is
 * dropped together with its callback, so a game flow must not count on being called back.
 */
#include "map/frame/game_base_map.h"

#include <utility>

#include "map/base_map.h"
#include "map/frame/i_map_basic_layer.h"
#include "map_data/map_basic_data.h"
#include "platform/engine/scene_object.h"

void GameBaseMap::BaseCameraMoveTo(float posX, float posY, Callback callback) {
  if (IMapBasicLayer* layer = MapBasicLayer())
    layer->MoveCameraByFrame(posX, posY, CameraMoveFrame, std::move(callback));
}

// The argument types pick the overload: two ints are a cell and two floats a position, so 3, 4
// means column 3, row 4.
void GameBaseMap::BaseCameraMoveTo(int32_t col, int32_t row, Callback callback) {
  const MapBasicData* basic = BasicData();
  if (basic == nullptr) return;
  BaseCameraMoveTo(basic->PosX(col, row), basic->PosY(col, row), std::move(callback));
}

void GameBaseMap::BaseCameraMoveTo(int32_t mapLocation, Callback callback) {
  const MapBasicData* basic = BasicData();
  if (basic == nullptr) return;
  BaseCameraMoveTo(basic->PosX(mapLocation), basic->PosY(mapLocation), std::move(callback));
}

void GameBaseMap::BaseCameraMoveToByTime(float posX, float posY, float moveTime,
                                         Callback callback) {
  if (IMapBasicLayer* layer = MapBasicLayer())
    layer->MoveCameraByTween(posX, posY, moveTime, std::move(callback),
                             Platform::Engine::Ease::Linear);
}

void GameBaseMap::BaseCameraMoveToByTime(int32_t col, int32_t row, float moveTime,
                                         Callback callback) {
  const MapBasicData* basic = BasicData();
  if (basic == nullptr) return;
  BaseCameraMoveToByTime(basic->PosX(col, row), basic->PosY(col, row), moveTime,
                         std::move(callback));
}

void GameBaseMap::BaseCameraMoveToByTime(int32_t mapLocation, float moveTime, Callback callback) {
  const MapBasicData* basic = BasicData();
  if (basic == nullptr) return;
  BaseCameraMoveToByTime(basic->PosX(mapLocation), basic->PosY(mapLocation), moveTime,
                         std::move(callback));
}

void GameBaseMap::BaseCameraScaleTo(float toScale, float scaleSpeed, Callback callback) {
  if (IMapBasicLayer* layer = MapBasicLayer())
    layer->CameraScaleTo(toScale, scaleSpeed, std::move(callback));
}

void GameBaseMap::BaseCameraScaleToNormal(bool isAct, float startScale) {
  if (IMapBasicLayer* layer = MapBasicLayer()) layer->ScaleToNormal(isAct, startScale);
}

void GameBaseMap::BaseCameraBindObject(
    Platform::Engine::Handle<Platform::Engine::SceneObject> object) {
  if (IMapBasicLayer* layer = MapBasicLayer()) layer->SetBindObject(std::move(object));
}

void GameBaseMap::BaseCameraMoveAndScaleTo(int32_t mapLocation, float toScale, Callback callback) {
  // The zoom starts from the move's callback and takes the caller's callback with it. The layer is
  // fetched again there, since it may have gone during the move.
  BaseCameraMoveTo(mapLocation, [this, toScale, callback = std::move(callback)]() mutable {
    if (IMapBasicLayer* layer = MapBasicLayer())
      layer->CameraScaleTo(toScale, 1, std::move(callback));
  });
}

bool GameBaseMap::HasExploreComp() {
  // The leading :: is needed because the member function BaseMap hides the class of that name.
  const ::BaseMap* map = BaseMap();
  return map != nullptr && map->HasExploreComp();
}

bool GameBaseMap::IsLock(int32_t point) {
  ::BaseMap* map = BaseMap();
  return map != nullptr && map->IsLock(point);
}

// With no map this answers true where IsLock answers false, so cells then count as explored and
// not locked.
bool GameBaseMap::IsExplore(int32_t point) {
  ::BaseMap* map = BaseMap();
  return map == nullptr || map->IsExplore(point);
}
