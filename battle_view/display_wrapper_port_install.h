#pragma once

// Installs the display wrappers into the battle flow's wrapper port and
// what the battle screens read of them into the screens' port.
void RegisterDisplayWrapperPort();
