#include "map/sync_server_msg_comp.h"

// The component's whole behaviour is inline; this unit keeps its header
// compiled on its own.
