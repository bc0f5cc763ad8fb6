# Starts the game on a data folder holding the given stored values, then checks the run.
#   -DDATA=folder -DPREFS={json} [-DINPUT_LINES="frame event;..."] plus run_check.cmake's options.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
file(WRITE ${DATA}/preferences.json "${PREFS}")
if(DEFINED INPUT_LINES)
  string(REPLACE ";" "\n" lines "${INPUT_LINES}")
  file(WRITE ${DATA}/input.txt "${lines}\n")
  list(APPEND ARGS --input ${DATA}/input.txt)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../present/run_check.cmake)
