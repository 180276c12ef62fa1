# Files put into a program, so that it needs none of them beside it: the
# designer's page, the gallery form. The build turns the files into byte
# arrays in a C++ source of the target whenever one of them changes; the
# target reaches them through one function that gives them as
# EmbeddedFile rows (app/embedded_files.h), each named by its path below
# BASE:
#
#   sheen_embed_files(sheen_designer FUNCTION EmbeddedPageFiles BASE page FILES page/index.html ...)
#
#   namespace sf::app { std::span<const EmbeddedFile> EmbeddedPageFiles(); }
set(SHEEN_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedFiles.cmake)

function(sheen_embed_files target)
  cmake_parse_arguments(PARSE_ARGV 1 embed "" "FUNCTION;BASE" "FILES")
  if(NOT embed_FUNCTION OR NOT embed_FILES)
    message(FATAL_ERROR "sheen_embed_files(${target}) needs a FUNCTION and FILES")
  endif()
  get_filename_component(base "${embed_BASE}" ABSOLUTE)
  set(files "")
  foreach(file IN LISTS embed_FILES)
    get_filename_component(file "${file}" ABSOLUTE)
    list(APPEND files "${file}")
  endforeach()
  file(RELATIVE_PATH shown "${PROJECT_SOURCE_DIR}" "${base}")
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${embed_FUNCTION}_data.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DBASE=${base} -DSHOWN=${shown} -DFUNCTION=${embed_FUNCTION}
            "-DFILES=${files}" -P ${SHEEN_EMBED_SCRIPT}
    DEPENDS ${files} ${SHEEN_EMBED_SCRIPT}
    COMMENT "Putting ${shown}/ into ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  target_link_libraries(${target} PRIVATE sheen_embedded_files)
endfunction()
