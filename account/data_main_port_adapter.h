#pragma once

// MakeDataMainPort: the frame's view of the player data centre for the
// reload after a reconnect, over DataMain. With no DataMain component
// there is nothing to reload: ReLoadData is done at once and the reload
// step goes nowhere. The loading tips and their interval come from the
// constant table (0 ms while it is missing).

#include <memory>

#include "frame/ports/data_main_port.h"

std::shared_ptr<IDataMainPort> MakeDataMainPort();
