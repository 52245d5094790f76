#include "im/core/base_body.h"
