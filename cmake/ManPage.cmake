# Makes the man page, run by the build: help2man reads `sheenframe --help`
# and `--version`, and an include file made here adds the usage of every
# command (`sheenframe help COMMAND`), the environment and the files.
#
# In: PROGRAM (the built sheenframe), HELP2MAN, OUTPUT, SCHEMA (where the
# schema is installed, under the prefix).
cmake_policy(PUSH)
cmake_policy(SET CMP0057 NEW)

function(sheen_run out)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${status})")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Text as roff shows it as it is: backslashes escaped, and a line that
# begins with a dot or a quote kept from being a request.
function(sheen_roff text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

sheen_run(help "${PROGRAM}" --help)
# The commands: the lines of the list after "commands:".
string(REGEX MATCH "\ncommands:\n(  [a-z]+ [^\n]*\n)+" list "${help}")
string(REGEX MATCHALL "\n  [a-z]+ " names "${list}")

set(include "[SYNOPSIS]\n.B sheenframe\n\\&[\\-\\-version] COMMAND [ARGUMENTS]...\n.br\n.B sheenframe help\n\\&[COMMAND]\n")
string(APPEND include "[COMMANDS]\n")
foreach(name IN LISTS names)
  string(STRIP "${name}" name)
  sheen_run(usage "${PROGRAM}" help ${name})
  sheen_roff("${usage}" usage)
  string(APPEND include ".SS ${name}\n.nf\n${usage}.fi\n")
endforeach()
string(APPEND include "[ENVIRONMENT]\n.TP\n.B SHEENFRAME_SERVER\n"
       "The path of the server, libsheenframe.so, instead of the one beside the Sheenframe library.\n")
string(APPEND include "[FILES]\n.TP\n.I ${SCHEMA}\nUnder the installation's prefix: the JSON Schema of form files.\n")
string(APPEND include "[SEE ALSO]\nThe manual of Sheenframe (command-line.md and the other pages of its docs), installed with its documentation.\n")
file(WRITE "${OUTPUT}.include" "${include}")

execute_process(COMMAND "${HELP2MAN}" --no-info --no-discard-stderr
                        "--name=the host program of the Sheenframe panel and Gradient controls"
                        "--include=${OUTPUT}.include" "--output=${OUTPUT}" "${PROGRAM}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed (${status})")
endif()
cmake_policy(POP)
