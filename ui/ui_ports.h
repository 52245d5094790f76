#pragma once

// InstallUiPorts: the UI layer behind the ports lower layers call through,
// installed once at start-up: FloatText::Show reaches the tip queue, and
// the floats' named sounds play through the audio manager (nothing plays
// while there is none).

void InstallUiPorts();
