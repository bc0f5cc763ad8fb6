# Bad content stops the program with one line naming file, entry and field, and a non-zero exit.
add_test(NAME e2e.bad_level_file_is_refused
  COMMAND sh -c "out=$(\"$0\" --headless --frames 1 --assets \"$1\" 2>&1); code=$?; echo \"$out\"; [ $code -ne 0 ] && echo \"$out\" | grep -q 'levels.json: classic\\[0\\] \"Too Short\": field \"layout\" has 2 rows'"
          $<TARGET_FILE:glimmerloom> ${CMAKE_CURRENT_SOURCE_DIR}/tests/data/bad_level_assets)
add_test(NAME e2e.missing_assets_folder_is_refused
  COMMAND glimmerloom --headless --frames 1 --assets ${CMAKE_BINARY_DIR}/no-such-assets)
set_tests_properties(e2e.missing_assets_folder_is_refused PROPERTIES WILL_FAIL TRUE)
add_test(NAME e2e.glimmer_scene_runs
  COMMAND glimmerloom --headless --scene GlimmerGameScene --frames 90 --seed 3 --data-dir ${CMAKE_BINARY_DIR}/e2e-data/board)
