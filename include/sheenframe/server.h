// Sheenframe for hosts: the server and its classes. A host loads the
// in-process server libsheenframe.so (found beside this library, or where
// SHEENFRAME_SERVER names it) and makes the Sheenframe panel and the
// Gradient renderer through their class objects:
//
//   sf::ServerLibrary server;
//   sf::Ref<sf::DispatchObject> panel = server.CreateInstance("Sheenframe");
//
// The class descriptions (sf::typelib::SheenframeClass(), GradientClass())
// and their members, with dispatch ids, types and help strings, come from
// the type library.
#pragma once

#include "host/server_library.h"
#include "typelib/type_library.h"
