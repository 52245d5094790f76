#include "frame/ports/ui_base.h"
