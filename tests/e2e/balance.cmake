# The balance tool plays time rush on the undrawn scene; the real program replays its taps with
# the same seed and must end the same (tests/e2e/balance/replay.py). Release builds only: under
# the sanitizers the two-minute game is slow, and the classic rule model is held to the real
# scene by glimmer_tests (Balance*).
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND AND NOT GLIMMER_SANITIZE AND TARGET glimmer_balance)
  foreach(model IN ITEMS random lookahead)
    add_test(NAME e2e.balance.rush_replay_${model}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/balance/replay.py
              $<TARGET_FILE:glimmer_balance> $<TARGET_FILE:glimmerloom> ${CMAKE_BINARY_DIR}/e2e-out/balance ${model})
    set_tests_properties(e2e.balance.rush_replay_${model} PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  endforeach()
endif()
