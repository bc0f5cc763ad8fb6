# Read by ctest before it runs anything (a TEST_INCLUDE_FILES entry written by
# glimmer_gtest_suites in CMakeLists.txt): one ctest test per suite of a gtest binary, each a
# single process running all its cases (gtest.SUITE). A failing case is named in that test's output, and each
# suite writes an XML report to RESULTS, which scripts/test counts.
#   EXE      the test binary
#   NAME     its target name
#   LISTING  where the suite list is kept between runs (made again when EXE is newer)
#   RESULTS  folder of the XML reports
if(NOT EXISTS "${EXE}")
  add_test(gtest.${NAME}.not_built "${EXE}")  # fails, naming the missing binary
  return()
endif()
if(NOT EXISTS "${LISTING}" OR "${EXE}" IS_NEWER_THAN "${LISTING}")
  execute_process(COMMAND "${EXE}" --gtest_list_tests OUTPUT_VARIABLE listing ERROR_VARIABLE errors
                  RESULT_VARIABLE code TIMEOUT 300)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${code}):\n${listing}${errors}")
  endif()
  # Suite lines start at the line's start and end in a dot; case lines are indented.
  string(REGEX MATCHALL "(^|\n)[A-Za-z_][A-Za-z0-9_/]*\\." heads "${listing}")
  set(suites)
  foreach(head IN LISTS heads)
    string(STRIP "${head}" head)
    string(REGEX REPLACE "\\.$" "" head "${head}")
    list(APPEND suites "${head}")
  endforeach()
  file(WRITE "${LISTING}" "${suites}")
endif()
file(READ "${LISTING}" suites)
file(MAKE_DIRECTORY "${RESULTS}")
foreach(suite IN LISTS suites)
  string(REPLACE "/" "-" report "${suite}")
  add_test("gtest.${suite}" "${EXE}" "--gtest_filter=${suite}.*" "--gtest_output=xml:${RESULTS}/${report}.xml")
  set_tests_properties("gtest.${suite}" PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endforeach()
