# Keyboard play: Tab / Return through the menu and the pause dialog, Escape, the block puzzle with
# 1 / 2 / 3, the arrows and Return, and (in classic.cmake) a whole level played with the arrows.
glimmer_python_test(e2e.keys.tab_and_return_reach_the_game_and_its_pause ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/keys/tabs.py
                    $<TARGET_FILE:glimmerloom> ${CMAKE_BINARY_DIR}/e2e-out/keys)
glimmer_python_test(e2e.keys.block_pieces_placed_by_key ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/keys/blocks.py
                    $<TARGET_FILE:glimmerloom> ${CMAKE_BINARY_DIR}/e2e-out/keys-blocks)
set_tests_properties(e2e.keys.tab_and_return_reach_the_game_and_its_pause e2e.keys.block_pieces_placed_by_key
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
