// The platform's registry: the classes root of one process, a tree of keys
// holding named string values, where in-process servers record their classes
// (CLSID\{...}\InprocServer32, ProgIDs, TypeLib\{...}\1.1 and so on).
//
// Key paths are written with backslashes, "CLSID\{1234...}\InprocServer32",
// and match without regard to case, as the Windows registry matches them; a
// key keeps the spelling it was created with. The value named "" is the
// key's default value. Every call returns a Windows error code: 0
// (ERROR_SUCCESS) or the reason it failed.
//
// The store lives in memory. Save and Load move it to and from a text file,
// one line per value, "key\name=value" (see registry.cpp for the escapes),
// so that a host can keep its registrations between runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ole/ole_api.h"

namespace sf {

using LSTATUS = int32_t;

inline constexpr LSTATUS ERROR_SUCCESS = 0;
inline constexpr LSTATUS ERROR_FILE_NOT_FOUND = 2;  // no such key or value
inline constexpr LSTATUS ERROR_ACCESS_DENIED = 5;   // a file that cannot be opened or written
inline constexpr LSTATUS ERROR_INVALID_DATA = 13;   // a file line that does not read
inline constexpr LSTATUS ERROR_BAD_PATHNAME = 161;  // an empty key or an empty part of a path

// Creates the key and every key above it that is missing. Creating a key
// that exists succeeds and changes nothing.
SF_OLE_API LSTATUS RegCreateKey(std::string_view key);
// Sets a value, creating the key (and the keys above it) as needed.
SF_OLE_API LSTATUS RegSetString(std::string_view key, std::string_view name, std::string_view value);
// Reads a value into *value (which may be null to only test for it).
SF_OLE_API LSTATUS RegQueryString(std::string_view key, std::string_view name, std::string* value);
SF_OLE_API bool RegKeyExists(std::string_view key);
SF_OLE_API LSTATUS RegDeleteValue(std::string_view key, std::string_view name);
// Deletes the key with all its values and every key below it.
SF_OLE_API LSTATUS RegDeleteTree(std::string_view key);

// The names of the keys directly below key, and of its values, in the
// order of their lower-case spelling.
SF_OLE_API std::vector<std::string> RegSubKeys(std::string_view key);
SF_OLE_API std::vector<std::string> RegValueNames(std::string_view key);

// Empties the whole store.
SF_OLE_API void RegClear();

// Writes the whole store to path, replacing the file.
SF_OLE_API LSTATUS RegSave(const std::string& path);
// Replaces the store with the file's contents. A file that does not read
// leaves the store as it was.
SF_OLE_API LSTATUS RegLoad(const std::string& path);

// The text form that RegSave writes, and its reverse (ERROR_INVALID_DATA,
// store unchanged, for text that does not read).
SF_OLE_API std::string RegExportText();
SF_OLE_API LSTATUS RegImportText(std::string_view text);

}  // namespace sf
