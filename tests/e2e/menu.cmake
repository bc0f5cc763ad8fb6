# Headless runs of the main menu from stored progress: the lock hint, the congratulation, the
# continue dialog and a switch, each checked in the --state dump's "menu" section.
set(MENU_E2E ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/menu)
set(MENU_OUT ${CMAKE_BINARY_DIR}/e2e-out/menu)
file(MAKE_DIRECTORY ${MENU_OUT})
set(MENU_RUN ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:glimmerloom>)

add_test(NAME e2e.menu.locked_press_shows_the_hint COMMAND ${MENU_RUN}
  "-DARGS=--headless;--frames;40;--seed;2;--data-dir;${MENU_OUT}/locked;--screenshot;${MENU_OUT}/locked.png;--state;${MENU_OUT}/locked.json"
  -DDATA=${MENU_OUT}/locked "-DPREFS={\"maxScore\": 15999}" "-DINPUT_LINES=20 down 187 478;21 up 187 478"
  -DPNG=${MENU_OUT}/locked.png -DPNG_SIZE=375x812 -DSTATE=${MENU_OUT}/locked.json
  "-DSTATE_HAS=\"lockTipsShown\": true;\"timeRushLocked\": true;\"progressText\": \"15999/16000\";\"scene\": \"MainMenuScene\""
  -P ${MENU_E2E}/menu_check.cmake)
add_test(NAME e2e.menu.threshold_shows_the_congratulation COMMAND ${MENU_RUN}
  "-DARGS=--headless;--frames;50;--seed;2;--data-dir;${MENU_OUT}/unlock;--screenshot;${MENU_OUT}/unlock.png;--state;${MENU_OUT}/unlock.json"
  -DDATA=${MENU_OUT}/unlock "-DPREFS={\"maxScore\": 16000}"
  -DPNG=${MENU_OUT}/unlock.png -DPNG_SIZE=375x812 -DSTATE=${MENU_OUT}/unlock.json
  "-DSTATE_HAS=\"congratulationShown\": true;\"name\": \"CongratulationContinueButton\""
  -P ${MENU_E2E}/menu_check.cmake)
add_test(NAME e2e.menu.stored_stage_asks_to_continue COMMAND ${MENU_RUN}
  "-DARGS=--headless;--frames;40;--seed;2;--data-dir;${MENU_OUT}/continue;--state;${MENU_OUT}/continue.json"
  -DDATA=${MENU_OUT}/continue "-DPREFS={\"glimmer_level\": 3, \"glimmer_score\": 500}" "-DINPUT_LINES=20 down 187 378;21 up 187 378"
  -DSTATE=${MENU_OUT}/continue.json
  "-DSTATE_HAS=\"continueDialogShown\": true;\"classicCaption\": \"Continue – Stage 3\";\"name\": \"ContinueNewGameButton\""
  -P ${MENU_E2E}/menu_check.cmake)
add_test(NAME e2e.menu.sound_switch_turns_off COMMAND ${MENU_RUN}
  "-DARGS=--headless;--frames;30;--seed;2;--data-dir;${MENU_OUT}/switch;--state;${MENU_OUT}/switch.json"
  -DDATA=${MENU_OUT}/switch "-DPREFS={}" "-DINPUT_LINES=10 down 335 42;11 up 335 42"
  -DSTATE=${MENU_OUT}/switch.json "-DSTATE_HAS=\"sound\": false;\"music\": true"
  -P ${MENU_E2E}/menu_check.cmake)

set_tests_properties(e2e.menu.locked_press_shows_the_hint e2e.menu.threshold_shows_the_congratulation
  e2e.menu.stored_stage_asks_to_continue e2e.menu.sound_switch_turns_off
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
