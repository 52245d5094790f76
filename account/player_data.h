#pragma once

// PlayerData: the player's teams and formations. The team code fills it in;
// until then it holds nothing.

class PlayerData {};
