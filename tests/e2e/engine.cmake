add_test(NAME e2e.headless_main_menu COMMAND glimmerloom --headless --frames 30 --seed 1 --data-dir ${CMAKE_BINARY_DIR}/e2e-data/engine)
# Exactly 2: a crash or any other failure must not pass for the refusal.
add_test(NAME e2e.unknown_scene_exits_2
  COMMAND sh -c "\"$0\" --headless --frames 1 --scene NoSuchScene; code=$?; [ $code -eq 2 ] || { echo \"exit code $code, expected 2\"; exit 1; }"
          $<TARGET_FILE:glimmerloom>)
