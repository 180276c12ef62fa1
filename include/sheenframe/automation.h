// Sheenframe for hosts: automation. Controls are driven by name through
// their dispatch interfaces, as a script host drives them:
//
//   sf::PutProperty(panel.get(), "Style", 1);
//   sf::Variant caption = sf::GetProperty(panel.get(), "Caption");
//   sf::CallMethod(panel.get(), "Refresh");
//
// Values travel as sf::Variant; colours as sf::OleColor (0x00BBGGRR, or a
// system colour with the high bit set). A failing put or method throws
// sf::AutomationError with the error's Number() and Description().
#pragma once

#include "platform/base/automation_error.h"
#include "platform/base/color.h"
#include "platform/ole/dispatch_object.h"
#include "platform/ole/late_bound.h"
#include "platform/ole/ref.h"
#include "platform/ole/variant.h"
