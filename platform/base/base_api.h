// SF_BASE_API marks what libsheenframe-base.so exports (see platform/base/export.h).
#pragma once

#include "platform/base/export.h"

#define SF_BASE_API SF_EXPORT
