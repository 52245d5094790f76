#pragma once

// The frame's view of the config loader (ConfigPort), answered by ConfigMain.
// The composition root installs it with the other real ports.

// Installs the config side of the frame's ports; Uninstall brings the
// defaults back.
void InstallConfigPorts();
void UninstallConfigPorts();
