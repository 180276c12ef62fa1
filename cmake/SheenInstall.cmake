# Installing Sheenframe (cmake --install BUILD --prefix PREFIX):
#
#   PREFIX/bin/sheenframe                      the program
#   PREFIX/lib/libsheenframe.so                the in-process server
#   PREFIX/lib/libsheenframe-host.so.*         the library for hosts, and
#   PREFIX/lib/libsheenframe-{base,gdi,user,ole-decode,ole,runtime}.so.*
#                                              the platform libraries it and
#                                              the program load
#   PREFIX/include/sheenframe/                 the public headers and what they include
#   PREFIX/lib/cmake/Sheenframe/               find_package(Sheenframe): Sheenframe::sheenframe
#   PREFIX/lib/pkgconfig/sheenframe.pc         pkg-config --cflags --libs sheenframe
#   PREFIX/share/sheenframe/                   the JSON Schema of form files
#   PREFIX/share/man/man1/sheenframe.1         the man page (when help2man is there)
#   PREFIX/share/bash-completion/completions/  the program's bash completion
#
# Everything finds everything else relative to itself, so the prefix can
# move: the libraries find each other by $ORIGIN, the program its libraries
# in the library folder beside its own, and the library for hosts the
# server beside itself. (A host's program built against the prefix names
# the library folder as it was, by the run path its build gave it.)
include(CMakePackageConfigHelpers)

# The platform's libraries, which the library for hosts and the program
# load; the hosts' API exposes none of them.
set(SHEEN_PLATFORM_LIBRARIES platform_base platform_gdi platform_user platform_ole_decode platform_ole
                             platform_runtime)
foreach(library IN LISTS SHEEN_PLATFORM_LIBRARIES)
  string(REPLACE "platform_" "" part ${library})
  string(REPLACE "_" "-" file_part ${part})
  set_target_properties(${library} PROPERTIES OUTPUT_NAME sheenframe-${file_part})
endforeach()
foreach(library IN LISTS SHEEN_PLATFORM_LIBRARIES ITEMS sheenframe_host)
  set_target_properties(${library} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
                                              INSTALL_RPATH "$ORIGIN")
endforeach()
# A versioned library exports its API and nothing else: it builds with
# hidden visibility, and its headers mark what leaves it (SF_GDI_API and the
# others, platform/base/export.h). tests/abi/ holds each library's table of
# exports.
set_target_properties(${SHEEN_PLATFORM_LIBRARIES} PROPERTIES CXX_VISIBILITY_PRESET hidden
                                                             VISIBILITY_INLINES_HIDDEN ON)
# The server is a module that hosts open by its name; it has no version of
# its own.
set_target_properties(sheen_server PROPERTIES INSTALL_RPATH "$ORIGIN")
# The program finds its libraries in the library folder beside its own,
# installed and in the build tree alike (bin/ and lib/ there).
set(SHEEN_PROGRAM_RPATH "$ORIGIN/${SHEEN_BIN_TO_LIB}")
file(RELATIVE_PATH SHEEN_BUILD_BIN_TO_LIB ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
if(NOT SHEEN_BUILD_BIN_TO_LIB STREQUAL SHEEN_BIN_TO_LIB)
  list(APPEND SHEEN_PROGRAM_RPATH "$ORIGIN/${SHEEN_BUILD_BIN_TO_LIB}")
endif()
set_target_properties(sheenframe PROPERTIES INSTALL_RPATH "${SHEEN_PROGRAM_RPATH}")
# The build tree uses the relative run paths of the install: a build run
# path that the install rewrites in place would be padded with empty
# entries, and an empty entry sends the loader through the current folder
# for every library at every start.
set_target_properties(${SHEEN_PLATFORM_LIBRARIES} sheenframe_host sheen_server sheenframe
                      PROPERTIES BUILD_WITH_INSTALL_RPATH ON)
if(NOT SHEENFRAME_INSTALL)
  return()
endif()

install(TARGETS sheenframe_host EXPORT SheenframeTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS ${SHEEN_PLATFORM_LIBRARIES} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS sheen_server LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS sheenframe RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# find_package(Sheenframe)
set(SHEEN_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Sheenframe)
install(EXPORT SheenframeTargets NAMESPACE Sheenframe:: DESTINATION ${SHEEN_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/SheenframeConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/SheenframeConfig.cmake INSTALL_DESTINATION ${SHEEN_CMAKE_DIR}
                              PATH_VARS CMAKE_INSTALL_LIBDIR CMAKE_INSTALL_BINDIR CMAKE_INSTALL_DATADIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/SheenframeConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/SheenframeConfig.cmake ${PROJECT_BINARY_DIR}/SheenframeConfigVersion.cmake
        DESTINATION ${SHEEN_CMAKE_DIR})

# pkg-config, with the prefix found from the file's own place.
file(RELATIVE_PATH SHEEN_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" SHEEN_PC_TO_PREFIX "${SHEEN_PC_TO_PREFIX}")
set(SHEEN_PC_LIBS "-lsheenframe-host")
configure_file(${PROJECT_SOURCE_DIR}/cmake/sheenframe.pc.in ${PROJECT_BINARY_DIR}/sheenframe.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/sheenframe.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The public headers: include/sheenframe/*.h, the version header, and every
# header of the tree that they include, installed under sheenframe/ with
# their includes pointed there (cmake/InstallHeaders.cmake).
install(CODE "
  set(SHEEN_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
  set(SHEEN_GENERATED_DIR \"${PROJECT_BINARY_DIR}/include\")
  set(SHEEN_INCLUDE_DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_INCLUDEDIR}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/InstallHeaders.cmake\")")

install(FILES ${PROJECT_SOURCE_DIR}/schema/sheenframe-form.schema.json DESTINATION ${CMAKE_INSTALL_DATADIR}/sheenframe)
install(FILES ${PROJECT_SOURCE_DIR}/scripts/sheenframe-completion.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME sheenframe)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The manual's pages, with the pictures they show.
file(GLOB sheen_manual_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md ${PROJECT_SOURCE_DIR}/docs/*.png)
install(FILES ${sheen_manual_pages} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
