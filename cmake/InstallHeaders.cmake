# Installs the public headers, run by cmake --install: the headers of
# include/sheenframe/ and the generated version header, and every header of
# the tree that they include, found by following their #include "..." lines.
# Each goes under SHEEN_INCLUDE_DESTINATION/sheenframe/ by its path from the
# source root (sheenframe/typelib/enumerations.h), its includes pointed
# there, so that a host needs the one include directory and the tree's
# headers cannot meet a host's own of the same name. The API shows a host
# nothing of the platform: besides its own headers it may include the
# enumerations' lists alone.
#
# In: SHEEN_SOURCE_DIR, SHEEN_GENERATED_DIR (where sheenframe/version.h is),
# SHEEN_INCLUDE_DESTINATION.
cmake_policy(PUSH)
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST)

# The file of an include path ("sheenframe/forms.h", "platform/ole/ref.h").
function(sheen_header_file include out)
  if(include MATCHES "^sheenframe/")
    if(EXISTS "${SHEEN_GENERATED_DIR}/${include}")
      set(${out} "${SHEEN_GENERATED_DIR}/${include}" PARENT_SCOPE)
    else()
      set(${out} "${SHEEN_SOURCE_DIR}/include/${include}" PARENT_SCOPE)
    endif()
  else()
    set(${out} "${SHEEN_SOURCE_DIR}/${include}" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB entries RELATIVE "${SHEEN_SOURCE_DIR}/include" "${SHEEN_SOURCE_DIR}/include/sheenframe/*.h")
set(queue ${entries} "sheenframe/version.h")
set(done "")
while(queue)
  list(POP_FRONT queue include)
  if(include IN_LIST done)
    continue()
  endif()
  list(APPEND done "${include}")
  sheen_header_file("${include}" file)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "A public header includes ${include}, which is not in the tree")
  endif()
  file(READ "${file}" text)
  string(REGEX MATCHALL "#include \"[^\"]+\"" lines "${text}")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#include \"([^\"]+)\"" "\\1" included "${line}")
    if(NOT included MATCHES "^(sheenframe/|typelib/enumerations\\.h$)")
      message(FATAL_ERROR "${include} includes ${included}, which is no public part of the library")
    endif()
    list(APPEND queue "${included}")
  endforeach()
  # Every include of the tree's own headers is one of the installed ones.
  string(REGEX REPLACE "#include \"((platform|typelib|server|host)/[^\"]+)\"" "#include \"sheenframe/\\1\"" text
         "${text}")
  if(include MATCHES "^sheenframe/")
    set(destination "$ENV{DESTDIR}${SHEEN_INCLUDE_DESTINATION}/${include}")
  else()
    set(destination "$ENV{DESTDIR}${SHEEN_INCLUDE_DESTINATION}/sheenframe/${include}")
  endif()
  message(STATUS "Installing: ${destination}")
  file(WRITE "${destination}" "${text}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${destination}")
endwhile()
cmake_policy(POP)
