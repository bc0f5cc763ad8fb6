# Headless time-rush runs that measure the mode's timings from the --state dump
# (tests/e2e/timerush/rush.py, standard library only). Each mode replays a game many times, so
# under the sanitizers (many times slower) only the one-run smoke mode goes; the scene's unit and
# scene tests cover the same code there.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  set(TIMERUSH_MODES smoke)
  if(NOT GLIMMER_SANITIZE)
    set(TIMERUSH_MODES growth overflow stage props)
  endif()
  foreach(mode IN LISTS TIMERUSH_MODES)
    add_test(NAME e2e.timerush.${mode}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/timerush/rush.py
              $<TARGET_FILE:glimmerloom> ${CMAKE_BINARY_DIR}/e2e-out/timerush ${mode})
    set_tests_properties(e2e.timerush.${mode} PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  endforeach()
endif()
