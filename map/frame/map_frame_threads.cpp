#include "map/frame/map_frame_threads.h"

#include "map_data/map_find_route_thread.h"

MapFrameThreads::MapFrameThreads() : mFindRoute(std::make_unique<MapFindRouteThread>()) { mFindRoute->Start(); }

MapFrameThreads::~MapFrameThreads() { Stop(); }

void MapFrameThreads::Stop() { mFindRoute->Stop(); }
