// Values between the system's code and the platform's automation: sf::
// Variants and VARIANTs, the system's dispatch objects and IDispatch.
//
// Objects keep their identity both ways: an object of the system's goes out
// as its COM face (com_object.h) and comes back as itself; an object of the
// platform's comes in as a ForeignObject and goes out as itself. Pictures
// of the system (IPicture) come in as the system's code's Picture objects,
// which stand for them; fonts (IFont) come in as a FontObject holding the
// same attributes, since the system's code keeps fonts of its own.
#pragma once

#include "platform/ole/dispatch_object.h"
#include "platform/ole/font_object.h"
#include "platform/ole/variant.h"
#include "platform/win32/windows_api.h"

namespace sf::win32 {

// The value of a VARIANT (of what it refers to, for a reference). Raises
// the type mismatch 13 for what automation's scalars and objects do not
// hold (arrays, records); numbers of other widths become the nearest type.
Variant FromVariant(const VARIANT& value);
// A new VARIANT holding value (a reference gives its target's value).
// E_OUTOFMEMORY when a string or object cannot be made.
HRESULT ToVariant(const Variant& value, VARIANT* out);
// Stores value into the variable a by-reference VARIANT refers to, in that
// variable's type; a variable whose type cannot take it stays as it was.
void WriteThrough(const Variant& value, const VARIANT& reference);

// The object as the platform sees it, with a reference for the caller;
// null for Nothing.
IDispatch* ToDispatch(const Ref<DispatchObject>& object);
// The platform's object as the system's code sees it.
Ref<DispatchObject> FromDispatch(IDispatch* dispatch);
// A font object of the system's with the attributes of the platform's
// font, made for a property bag or a stream (E_OUTOFMEMORY aside, never
// null).
IDispatch* ToPlatformFont(const FontObject& font);

}  // namespace sf::win32
