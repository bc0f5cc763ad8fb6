# Saves: one writer per data folder; the built-in players of --autoplay; the kill test.
add_test(NAME e2e.saves.second_instance_exits_3
         COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:glimmerloom> -DWORK=${CMAKE_BINARY_DIR}/e2e-data/second-instance
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/scripts/second_instance.cmake)
foreach(scene MainMenuScene GlimmerGameScene BlockPuzzleScene)
  add_test(NAME e2e.saves.autoplay_${scene}
           COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:glimmerloom> -DWORK=${CMAKE_BINARY_DIR}/e2e-data/autoplay-${scene}
                   -DSCENE=${scene} -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/scripts/autoplay_run.cmake)
endforeach()
