# Headless runs of the prop bar in the classic scene.
add_test(NAME e2e.props.refill_select_use
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:glimmerloom> -DDATA=${CMAKE_BINARY_DIR}/e2e-data/props-refill
          -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/scripts/props_refill.txt
          -DOUT=${CMAKE_BINARY_DIR}/e2e-out/props-refill
          -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/scripts/props_refill.cmake)
set_tests_properties(e2e.props.refill_select_use PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
