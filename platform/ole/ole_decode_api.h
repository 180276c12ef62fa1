// SF_OLE_DECODE_API marks what libsheenframe-ole-decode.so exports (see platform/base/export.h).
#pragma once

#include "platform/base/export.h"

#define SF_OLE_DECODE_API SF_EXPORT
