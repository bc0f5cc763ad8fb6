# Saves: one writer per data folder; the built-in players of --autoplay; the kill test.
add_test(NAME e2e.saves.second_instance_exits_3
         COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:glimmerloom> -DWORK=${CMAKE_BINARY_DIR}/e2e-data/second-instance
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/scripts/second_instance.cmake)
foreach(scene MainMenuScene GlimmerGameScene TimeRushGameScene BlockPuzzleScene)
  add_test(NAME e2e.saves.autoplay_${scene}
           COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:glimmerloom> -DWORK=${CMAKE_BINARY_DIR}/e2e-data/autoplay-${scene}
                   -DSCENE=${scene} -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/scripts/autoplay_run.cmake)
endforeach()
# A classic best at the threshold: the menu player answers the congratulation and goes into time rush.
add_test(NAME e2e.saves.autoplay_menu_unlocked_time_rush
         COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:glimmerloom> -DWORK=${CMAKE_BINARY_DIR}/e2e-data/autoplay-menu-rush
                 -DSCENE=MainMenuScene "-DPREFS={\"maxScore\": 16000}" -DEXPECT=TimeRushGameScene
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/scripts/autoplay_run.cmake)
# The kill test: a few hundred kills of a saving game (40 in the sanitizer build, whose start alone
# takes some 3 s), in as many folders side by side as there are cores; it limits its own time from
# a timed start, so ctest's limit is only a backstop. It is the longest test: it starts first.
# `python3 tests/e2e/saves/kill.py build/release/glimmerloom /tmp/kill 1000` runs more.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  # Bad command lines, scripts and content files end the start with one line; an early SIGTERM exits 143.
  add_test(NAME e2e.saves.outside_input_refused
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/saves/outside_input.py
                   $<TARGET_FILE:glimmerloom> ${CMAKE_BINARY_DIR}/e2e-data/outside-input)
  if(GLIMMER_SANITIZE)
    set(kills 40)
  else()
    set(kills 300)
  endif()
  add_test(NAME e2e.saves.kill_test
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/saves/kill.py
                   $<TARGET_FILE:glimmerloom> ${CMAKE_BINARY_DIR}/e2e-data/kill ${kills})
  set_tests_properties(e2e.saves.kill_test PROPERTIES TIMEOUT 5400 COST 10000)
  # The classic game killed while it saves stages: every stored stage and score is a pair it showed.
  math(EXPR classic_kills "${kills} / 3")
  add_test(NAME e2e.saves.kill_test_classic
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/saves/kill.py
                   $<TARGET_FILE:glimmerloom> ${CMAKE_BINARY_DIR}/e2e-data/kill-classic ${classic_kills} 1 GlimmerGameScene)
  set_tests_properties(e2e.saves.kill_test_classic PROPERTIES TIMEOUT 5400 COST 5000)
endif()
