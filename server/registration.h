// The registry entries of the server: for every served class its class id,
// ProgID, in-process server and threading model, for every interface of
// those classes its dispatch marshalling and type library, and the type
// library itself. Hosts find a class by its ProgID or class id there.
#pragma once

#include <string>
#include <string_view>

#include "platform/ole/hresult.h"

namespace sf::server {

// Writes every entry, naming serverPath as the in-process server.
// SELFREG_E_CLASS when an entry cannot be written.
HRESULT RegisterServer(std::string_view serverPath);
// Removes every entry that RegisterServer writes; entries already gone are
// no failure.
HRESULT UnregisterServer();

// The absolute path of the library that holds this code.
std::string ServerPath();

}  // namespace sf::server
