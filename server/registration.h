// The registry entries of the server: for every served class its class id
// (its in-process server and threading model, its ProgIDs, type library and
// version; for a control the Control key and the controls' category), its
// ProgIDs (Sheenframe.Gradient, naming its current version, and
// Sheenframe.Gradient.1), and the type library with its interfaces. Hosts
// find a class by its ProgID or class id there.
#pragma once

#include <string>
#include <string_view>

#include "platform/ole/hresult.h"

namespace sf::server {

// Writes every entry, naming serverPath as the in-process server.
// SELFREG_E_CLASS when an entry of a class cannot be written,
// SELFREG_E_TYPELIB when the type library cannot be registered.
HRESULT RegisterServer(std::string_view serverPath);
// Removes every entry that RegisterServer writes; entries already gone are
// no failure.
HRESULT UnregisterServer();

// The absolute path of the library that holds this code.
std::string ServerPath();

}  // namespace sf::server
