#pragma once

// InstallUiPorts: the UI layer behind the ports lower layers call through,
// installed once at start-up: FloatText::Show reaches the tip queue, the
// floats' named sounds play through the audio manager (nothing plays
// while there is none), the frame reaches the main panel and the UI
// tools' dialogs, and the resource boot's config-success notice reaches
// the form manager.

void InstallUiPorts();
