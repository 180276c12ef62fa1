// SF_OLE_API marks what libsheenframe-ole.so exports (see platform/base/export.h).
#pragma once

#include "platform/base/export.h"

#define SF_OLE_API SF_EXPORT
