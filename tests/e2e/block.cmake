# Block puzzle, headless: a scripted drag with pause and restore, a row-and-column clear,
# game over with restart and the best score across runs, a broken save file.
foreach(scenario drag clear gameover badfile)
  add_test(NAME e2e.block_${scenario}
           COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:glimmerloom> -DWORK=${CMAKE_BINARY_DIR}/e2e-data/block-${scenario}
                   -DSCENARIO=${scenario} -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/scripts/block_run.cmake)
endforeach()
# SIGINT and SIGTERM stop a headless and a window run of a game in progress: saved, dumped, 130 / 143.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  foreach(mode headless window)
    add_test(NAME e2e.block_interrupt_${mode}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/block/interrupt.py
              $<TARGET_FILE:glimmerloom> ${CMAKE_BINARY_DIR}/e2e-out/block-interrupt-${mode} ${mode})
  endforeach()
endif()
