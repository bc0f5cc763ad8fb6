# Headless time-rush runs that measure the mode's timings from the --state dump
# (tests/e2e/timerush/rush.py, standard library only).
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  foreach(mode growth overflow stage props)
    add_test(NAME e2e.timerush.${mode}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/timerush/rush.py
              $<TARGET_FILE:glimmerloom> ${CMAKE_BINARY_DIR}/e2e-out/timerush ${mode})
    set_tests_properties(e2e.timerush.${mode} PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  endforeach()
endif()
