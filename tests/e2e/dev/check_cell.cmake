# Runs the game and checks the kind in the classic board's cell (0, 0) of the state dump.
#   -DEXE=path -DARGS="a;b;c" -DSTATE=file -DEXPECT_KIND=name [-DSTDERR_HAS=text]
execute_process(COMMAND ${EXE} ${ARGS} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}\n${err}")
endif()
if(DEFINED STDERR_HAS AND NOT err MATCHES "${STDERR_HAS}")
  message(FATAL_ERROR "standard error lacks '${STDERR_HAS}':\n${err}")
endif()
file(READ ${STATE} state)
string(JSON kind GET "${state}" classic board cells 0 0)
if(NOT kind STREQUAL EXPECT_KIND)
  message(FATAL_ERROR "cell (0, 0) holds ${kind}, expected ${EXPECT_KIND}")
endif()
