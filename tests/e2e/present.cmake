# Headless runs of the presentation layer: the menu screenshot, a scripted click, script errors.
set(PRESENT_E2E ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/present)
set(PRESENT_OUT ${CMAKE_BINARY_DIR}/e2e-out/present)
file(MAKE_DIRECTORY ${PRESENT_OUT})
set(PRESENT_RUN ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:glimmerloom>)

add_test(NAME e2e.present.menu_screenshot COMMAND ${PRESENT_RUN}
  "-DARGS=--headless;--frames;30;--seed;1;--data-dir;${PRESENT_OUT}/menu-data;--screenshot;${PRESENT_OUT}/menu.png;--state;${PRESENT_OUT}/menu.json"
  -DPNG=${PRESENT_OUT}/menu.png -DPNG_SIZE=375x812
  -DSTATE=${PRESENT_OUT}/menu.json "-DSTATE_HAS=\"scene\": \"MainMenuScene\";\"name\": \"ClassicButton\";\"name\": \"TimeRushButton\";\"name\": \"MoreGamesButton\""
  -P ${PRESENT_E2E}/run_check.cmake)

add_test(NAME e2e.present.wide_window_screenshot COMMAND ${PRESENT_RUN}
  "-DARGS=--headless;--frames;5;--window;900x1000;--data-dir;${PRESENT_OUT}/wide-data;--screenshot;${PRESENT_OUT}/wide.png"
  -DPNG=${PRESENT_OUT}/wide.png -DPNG_SIZE=900x1000
  -P ${PRESENT_E2E}/run_check.cmake)

# Frame 3 releases the press and ends in the loading scene, which hands over to the game a frame later.
add_test(NAME e2e.present.click_classic_shows_loading COMMAND ${PRESENT_RUN}
  "-DARGS=--headless;--frames;3;--data-dir;${PRESENT_OUT}/click3-data;--input;${PRESENT_E2E}/click_classic.txt;--state;${PRESENT_OUT}/click3.json"
  -DSTATE=${PRESENT_OUT}/click3.json "-DSTATE_HAS=\"scene\": \"LoadingScene\""
  -P ${PRESENT_E2E}/run_check.cmake)
add_test(NAME e2e.present.click_classic_loads_game_a_frame_later COMMAND ${PRESENT_RUN}
  "-DARGS=--headless;--frames;4;--data-dir;${PRESENT_OUT}/click4-data;--input;${PRESENT_E2E}/click_classic.txt;--state;${PRESENT_OUT}/click4.json"
  -DSTATE=${PRESENT_OUT}/click4.json "-DSTATE_HAS=\"scene\": \"GlimmerGameScene\""
  -P ${PRESENT_E2E}/run_check.cmake)
add_test(NAME e2e.present.click_classic_ends_in_game COMMAND ${PRESENT_RUN}
  "-DARGS=--headless;--frames;12;--data-dir;${PRESENT_OUT}/click12-data;--input;${PRESENT_E2E}/click_classic.txt;--state;${PRESENT_OUT}/click12.json"
  -DSTATE=${PRESENT_OUT}/click12.json "-DSTATE_HAS=\"scene\": \"GlimmerGameScene\""
  -P ${PRESENT_E2E}/run_check.cmake)

add_test(NAME e2e.present.escape_in_menu_quits COMMAND ${PRESENT_RUN}
  "-DARGS=--headless;--frames;100;--data-dir;${PRESENT_OUT}/escape-data;--input;${PRESENT_E2E}/escape.txt;--state;${PRESENT_OUT}/escape.json"
  -DSTATE=${PRESENT_OUT}/escape.json "-DSTATE_HAS=\"frame\": 5,"
  -P ${PRESENT_E2E}/run_check.cmake)

add_test(NAME e2e.present.bad_input_line_exits_2 COMMAND ${PRESENT_RUN}
  "-DARGS=--headless;--frames;5;--data-dir;${PRESENT_OUT}/bad-data;--input;${PRESENT_E2E}/bad_line.txt"
  -DEXPECT_RC=2 "-DSTDERR_HAS=line 2: unknown event"
  -P ${PRESENT_E2E}/run_check.cmake)

set_tests_properties(e2e.present.menu_screenshot e2e.present.wide_window_screenshot e2e.present.click_classic_shows_loading
  e2e.present.click_classic_loads_game_a_frame_later e2e.present.click_classic_ends_in_game
  e2e.present.escape_in_menu_quits e2e.present.bad_input_line_exits_2
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")

add_test(NAME e2e.present.window_opens_where_it_was_left COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:glimmerloom>
  -DDATA=${PRESENT_OUT}/placement-data -P ${PRESENT_E2E}/window_placement.cmake)
