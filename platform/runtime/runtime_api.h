// SF_RUNTIME_API marks what libsheenframe-runtime.so exports (see platform/base/export.h).
#pragma once

#include "platform/base/export.h"

#define SF_RUNTIME_API SF_EXPORT
