# How every target of the tree states what it offers and what it uses.
#
# A target lists its headers with its sources. sheen_stage_headers gives it
# an include root of its own in the build tree, holding links to exactly
# those headers under their paths from the source root ("platform/gdi/gdi.h"),
# and makes that root its include directory: PUBLIC for a library (its own
# files and everything that links it), INTERFACE for a header-only one,
# PRIVATE for a program. No target has the source root itself on its path,
# so a file can include a header only of its own target or of one it links
# (PUBLIC links pass their headers on, PRIVATE ones do not): an include
# that the link graph does not allow fails to compile.

# Stages the headers (*.h) among the target's sources.
function(sheen_stage_headers target)
  set(root "${PROJECT_BINARY_DIR}/staged/${target}")
  # Links of headers that left the list go with the old root.
  file(REMOVE_RECURSE "${root}")
  get_target_property(type ${target} TYPE)
  get_target_property(files ${target} SOURCES)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  elseif(type STREQUAL "EXECUTABLE")
    set(scope PRIVATE)
  else()
    set(scope PUBLIC)
  endif()
  get_target_property(folder ${target} SOURCE_DIR)
  foreach(file IN LISTS files)
    if(NOT file MATCHES "\\.h$")
      continue()
    endif()
    get_filename_component(header "${file}" ABSOLUTE BASE_DIR "${folder}")
    file(RELATIVE_PATH path "${PROJECT_SOURCE_DIR}" "${header}")
    get_filename_component(directory "${root}/${path}" DIRECTORY)
    file(MAKE_DIRECTORY "${directory}")
    file(CREATE_LINK "${header}" "${root}/${path}" SYMBOLIC COPY_ON_ERROR)
  endforeach()
  file(MAKE_DIRECTORY "${root}")
  target_include_directories(${target} ${scope} "$<BUILD_INTERFACE:${root}>")
endfunction()
