#include "net/testing/loopback_game_server.h"
