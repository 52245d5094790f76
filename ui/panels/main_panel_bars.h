#pragma once

// The shared bars behind UIBarsPort: installed when the main panel is
// created, so the form manager's close-all sends the live bars home.

// Installs the bars port that resets UI_PlayerEconomy, Panel_MainBottom
// and UI_PlayerBaseInfo (each when it exists).
void InstallMainPanelBars();
