#include "im/core/mail_entity.h"
