# Developer aids: present only with --dev; F4 picks a kind, G places it under the pointer, F3 overlays.
set(DEV_E2E ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/dev)
set(DEV_OUT ${CMAKE_BINARY_DIR}/e2e-out/dev)
file(MAKE_DIRECTORY ${DEV_OUT})

# Seed 3's first cell holds a red gem: the second kind (orange) replaces it.
add_test(NAME e2e.dev.g_places_the_picked_kind_under_the_pointer COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:glimmerloom>
  "-DARGS=--headless;--dev;--scene;GlimmerGameScene;--seed;3;--frames;200;--data-dir;${DEV_OUT}/dev-data;--input;${DEV_E2E}/replace_and_overlay.txt;--state;${DEV_OUT}/dev.json;--screenshot;${DEV_OUT}/overlay.png"
  -DSTATE=${DEV_OUT}/dev.json -DEXPECT_KIND=gem_orange "-DSTDERR_HAS=Developer: G places gem_orange"
  -P ${DEV_E2E}/check_cell.cmake)
# Without --dev the same keys change nothing.
add_test(NAME e2e.dev.keys_do_nothing_without_dev COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:glimmerloom>
  "-DARGS=--headless;--scene;GlimmerGameScene;--seed;3;--frames;200;--data-dir;${DEV_OUT}/nodev-data;--input;${DEV_E2E}/replace_and_overlay.txt;--state;${DEV_OUT}/nodev.json"
  -DSTATE=${DEV_OUT}/nodev.json -DEXPECT_KIND=gem_red
  -P ${DEV_E2E}/check_cell.cmake)
add_test(NAME e2e.dev.g_does_nothing_before_a_kind_is_picked COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:glimmerloom>
  "-DARGS=--headless;--dev;--scene;GlimmerGameScene;--seed;3;--frames;200;--data-dir;${DEV_OUT}/g-data;--input;${DEV_E2E}/g_before_f4.txt;--state;${DEV_OUT}/g.json"
  -DSTATE=${DEV_OUT}/g.json -DEXPECT_KIND=gem_red
  -P ${DEV_E2E}/check_cell.cmake)
