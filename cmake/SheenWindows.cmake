# The native build: the same folders as our own platform's build, over the
# native platform layer (platform/win32) instead of platform/gdi,
# platform/user and the platform half of platform/ole, linked statically into
# one server DLL, bin/sheenframe.dll, that needs nothing beyond the
# system's own DLLs. Included from the top-level CMakeLists.txt when the
# target is Windows.

# The system's headers: Unicode entry points, Windows 7 and later.
add_compile_definitions(UNICODE _UNICODE _WIN32_WINNT=0x0601 WINVER=0x0601)
# The C and C++ run-time libraries go into the DLL.
add_link_options(-static-libgcc -static-libstdc++ -static)
set(SHEEN_PLATFORM_LIBRARY_TYPE STATIC)
# Doubles in SSE2 registers on 32-bit Windows too, as on x86-64 and on our
# own platform: the x87 unit's wider registers would round the gradient's
# colour arithmetic differently (a column of a sweep one step off in red).
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  add_compile_options(-msse2 -mfpmath=sse)
endif()

list(APPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake)
include(SheenTargets)

configure_file(include/sheenframe/version.h.in ${PROJECT_BINARY_DIR}/include/sheenframe/version.h @ONLY)
add_library(sheen_version INTERFACE)
target_include_directories(sheen_version INTERFACE $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>)

# The type library and the toolbox picture are made from typelib/ by a
# small program built with the build machine's own compiler.
find_program(SHEEN_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
set(SHEEN_TYPELIB_FILES ${PROJECT_BINARY_DIR}/host/typelib_files)
add_custom_command(
  OUTPUT ${SHEEN_TYPELIB_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/host
  COMMAND ${SHEEN_HOST_CXX} -std=c++20 -O1 -I${PROJECT_SOURCE_DIR} -I${PROJECT_BINARY_DIR}/include
          ${PROJECT_SOURCE_DIR}/typelib/tools/typelib_files.cpp ${PROJECT_SOURCE_DIR}/typelib/type_library.cpp
          ${PROJECT_SOURCE_DIR}/typelib/library_printer.cpp ${PROJECT_SOURCE_DIR}/typelib/toolbox_bitmap.cpp
          -o ${SHEEN_TYPELIB_FILES}
  DEPENDS typelib/tools/typelib_files.cpp typelib/type_library.cpp typelib/type_library.h typelib/enumerations.h
          typelib/interface_tables.h typelib/library_printer.cpp typelib/library_printer.h
          typelib/toolbox_bitmap.cpp ${PROJECT_BINARY_DIR}/include/sheenframe/version.h
  COMMENT "Building the type library's file writer for the build machine")

set(SHEEN_IDL_DIR ${PROJECT_SOURCE_DIR}/platform/win32/com/idl)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(SHEEN_WIDL_TARGET --win64)
else()
  set(SHEEN_WIDL_TARGET --win32)
endif()
set(SHEEN_GENERATED ${PROJECT_BINARY_DIR}/generated)
add_custom_command(
  OUTPUT ${SHEEN_GENERATED}/sheenframe.idl ${SHEEN_GENERATED}/toolbox.bmp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SHEEN_GENERATED}
  COMMAND ${SHEEN_TYPELIB_FILES} idl ${SHEEN_GENERATED}/sheenframe.idl
  COMMAND ${SHEEN_TYPELIB_FILES} toolbox ${SHEEN_GENERATED}/toolbox.bmp
  DEPENDS ${SHEEN_TYPELIB_FILES}
  COMMENT "Writing the library's IDL and toolbox picture")
# widl resolves importlib("stdole2.tlb") against a stand-in holding the
# names the IDL takes from it; the compiled library refers to the system's.
add_custom_command(
  OUTPUT ${SHEEN_GENERATED}/stdole2.tlb
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SHEEN_GENERATED}
  COMMAND ${SHEEN_WIDL} ${SHEEN_WIDL_TARGET} -I${SHEEN_IDL_DIR} -t -o ${SHEEN_GENERATED}/stdole2.tlb
          ${SHEEN_IDL_DIR}/stdole2.idl
  DEPENDS ${SHEEN_IDL_DIR}/stdole2.idl ${SHEEN_IDL_DIR}/ocidl.idl ${SHEEN_IDL_DIR}/oaidl.idl
  COMMENT "Compiling the stand-in of stdole2.tlb")
# The library, and its C declarations for the native tests, which bind to
# the vtables as the IDL lays them out.
add_custom_command(
  OUTPUT ${SHEEN_GENERATED}/sheenframe.tlb ${SHEEN_GENERATED}/sheenframe_idl.h
  COMMAND ${SHEEN_WIDL} ${SHEEN_WIDL_TARGET} -I${SHEEN_IDL_DIR} -L${SHEEN_GENERATED} -t
          -o ${SHEEN_GENERATED}/sheenframe.tlb ${SHEEN_GENERATED}/sheenframe.idl
  COMMAND ${SHEEN_WIDL} ${SHEEN_WIDL_TARGET} -I${SHEEN_IDL_DIR} -h -H ${SHEEN_GENERATED}/sheenframe_idl.h
          ${SHEEN_GENERATED}/sheenframe.idl
  DEPENDS ${SHEEN_GENERATED}/sheenframe.idl ${SHEEN_GENERATED}/stdole2.tlb
  COMMENT "Compiling the type library")
add_custom_target(sheen_type_library
  DEPENDS ${SHEEN_GENERATED}/sheenframe.tlb ${SHEEN_GENERATED}/sheenframe_idl.h ${SHEEN_GENERATED}/toolbox.bmp)
set(SHEEN_SERVER_RESOURCES ${PROJECT_SOURCE_DIR}/platform/win32/com/sheenframe.rc)
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -I${SHEEN_GENERATED} -I${PROJECT_BINARY_DIR}/include")

# nlohmann-json (header-only) for the form files: the build machine's
# headers of that library alone, copied into a folder of their own, so that
# the cross-compiler sees none of the build machine's other headers.
find_path(SHEEN_NLOHMANN_ROOT nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY ${SHEEN_NLOHMANN_ROOT}/nlohmann DESTINATION ${PROJECT_BINARY_DIR}/third_party)
add_library(sheen_nlohmann_json INTERFACE)
target_include_directories(sheen_nlohmann_json SYSTEM INTERFACE ${PROJECT_BINARY_DIR}/third_party)
add_library(nlohmann_json::nlohmann_json ALIAS sheen_nlohmann_json)

# Layering as on our own platform: base <- the native layer (gdi, user, ole)
# <- runtime <- the system <- the server.
set(SHEEN_FOLDERS
  platform/base platform/win32 platform/runtime
  typelib borders gradient background panel events about server app/forms app/win32)
foreach(folder IN LISTS SHEEN_FOLDERS)
  add_subdirectory(${folder})
endforeach()
# The server's resources hold what the type library's commands make; source
# properties belong to the folder that compiles the source.
set_source_files_properties(${SHEEN_SERVER_RESOURCES} DIRECTORY server PROPERTIES
  OBJECT_DEPENDS "${SHEEN_GENERATED}/sheenframe.tlb;${SHEEN_GENERATED}/toolbox.bmp")

if(SHEENFRAME_TESTS)
  enable_testing()
  add_subdirectory(tests/native)
endif()
