# A second program on a data folder in use says so in one line, exits with 3 and writes nothing.
# cmake -DEXE=<glimmerloom> -DWORK=<folder> -P second_instance.cmake

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# flock(1) holds the folder's lock as a first instance would while the second one starts.
execute_process(COMMAND flock "${WORK}/glimmerloom.lock" "${EXE}" --headless --scene BlockPuzzleScene --frames 30
                        --data-dir "${WORK}" --input /dev/null
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT rc EQUAL 3)
  message(FATAL_ERROR "second instance: exit ${rc}, 3 expected: ${err}")
endif()
string(STRIP "${err}" line)
if(NOT line MATCHES "^The data folder .* is in use by another Glimmerloom" OR line MATCHES "\n")
  message(FATAL_ERROR "second instance: expected one line saying the folder is in use, got: ${err}")
endif()
file(GLOB written RELATIVE "${WORK}" "${WORK}/*")
if(NOT written STREQUAL "glimmerloom.lock")
  message(FATAL_ERROR "second instance wrote into the folder: ${written}")
endif()

# A lock that cannot be taken (here a folder at its name) is refused the same way, with the reason.
set(blocked "${WORK}/blocked")
file(MAKE_DIRECTORY "${blocked}/glimmerloom.lock")
execute_process(COMMAND "${EXE}" --headless --scene BlockPuzzleScene --frames 30 --data-dir "${blocked}"
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
string(STRIP "${err}" line)
if(NOT rc EQUAL 3 OR NOT line MATCHES "^The lock file .*glimmerloom.lock cannot be taken \\(it is a folder\\)" OR line MATCHES "\n")
  message(FATAL_ERROR "blocked lock: exit ${rc}, 3 expected with one line saying why: ${err}")
endif()
file(GLOB written RELATIVE "${blocked}" "${blocked}/*")
if(NOT written STREQUAL "glimmerloom.lock")
  message(FATAL_ERROR "a run refused by its lock wrote into the folder: ${written}")
endif()
