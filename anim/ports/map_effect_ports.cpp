/*
 * Holds the one installed map port and falls back to a constant default while that pointer is
 * null.
 */
#include "anim/ports/map_effect_ports.h"

namespace {

const MapMainPort kMapEffectDefaultMapMain;
const MapMainPort* gMapEffectMapMain = nullptr;

}  // namespace

const MapMainPort& MapMainPort::Current() {
  return gMapEffectMapMain != nullptr ? *gMapEffectMapMain : kMapEffectDefaultMapMain;
}

void MapMainPort::Install(const MapMainPort* port) noexcept { gMapEffectMapMain = port; }
