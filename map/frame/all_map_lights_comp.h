#pragma once

// AllMapLightsComp: the map frame's holder of the lights task. Map
// renderers register their lights job here and select which one the render
// thread rebuilds.
//
// A plain class owned by the map frame, made on first use; the render
// thread shares its task. Threading: main thread (a selection waits for a
// rebuild under way).

#include <cstdint>
#include <memory>

class IMapRenderThreadLights;
class MapRenderTask_Lights;

class AllMapLightsComp {
 public:
  AllMapLightsComp();
  AllMapLightsComp(const AllMapLightsComp&) = delete;
  AllMapLightsComp& operator=(const AllMapLightsComp&) = delete;

  // The index of `renderer`, appending it when it is new; -1 for null.
  int32_t AppendMapRenderer(const std::shared_ptr<IMapRenderThreadLights>& renderer);
  // Selects the renderer at `index`; none when `index` is outside the list.
  void PlayMapRenderer(int32_t index);
  // Selects none.
  void Clear();

  const std::shared_ptr<MapRenderTask_Lights>& LightsTask() const noexcept { return lightTask; }

 private:
  std::shared_ptr<MapRenderTask_Lights> lightTask;
};
