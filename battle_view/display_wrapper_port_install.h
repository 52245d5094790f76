#pragma once

// Installs the display wrappers into the battle flow's wrapper port.
void RegisterDisplayWrapperPort();
