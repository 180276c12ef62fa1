// What a platform library exports. Each library builds with hidden
// visibility and has a mark of its own (SF_BASE_API in base_api.h,
// SF_GDI_API, ...) for the declarations that other libraries, the system,
// the program and the tests use: a class marked whole (its members, its
// function table and its type information), a free function or variable one
// by one. Whatever is unmarked stays inside its library, so that changing it
// changes no library's table of exports (tests/abi/ holds those tables).
//
// The native build links the platform statically into sheenframe.dll, whose
// exports its .def file names: there the marks are empty.
#pragma once

#if defined(_WIN32)
#define SF_EXPORT
#else
#define SF_EXPORT __attribute__((visibility("default")))
#endif
