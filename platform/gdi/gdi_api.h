// SF_GDI_API marks what libsheenframe-gdi.so exports (see platform/base/export.h).
#pragma once

#include "platform/base/export.h"

#define SF_GDI_API SF_EXPORT
