// Run-time errors as the platform reports them to a vtable caller.
#pragma once

#include "platform/ole/dispatch_object.h"
#include "platform/win32/windows_api.h"

namespace sf::win32 {

// The result of a run-time error: a control error, 0x800A0000 + the
// error's number, which automation clients turn back into the number
// (Err.Number 380 for 0x800A017C). A number that is a result already
// stays as it is.
HRESULT ControlErrorResult(int32_t number);

// Gives the error's description and source to the calling thread's error
// object (SetErrorInfo), for a caller that asks after a failed call through
// the interface iid.
void ReportError(const ExcepInfo& error, REFIID iid);

}  // namespace sf::win32
