# Keyboard play: Tab / Return through the menu and the pause dialog, Escape, and (in classic.cmake)
# a whole level played with the arrows and Return.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME e2e.keys.tab_and_return_reach_the_game_and_its_pause
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/keys/tabs.py
            $<TARGET_FILE:glimmerloom> ${CMAKE_BINARY_DIR}/e2e-out/keys)
  set_tests_properties(e2e.keys.tab_and_return_reach_the_game_and_its_pause
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endif()
