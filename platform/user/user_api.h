// SF_USER_API marks what libsheenframe-user.so exports (see platform/base/export.h).
#pragma once

#include "platform/base/export.h"

#define SF_USER_API SF_EXPORT
