add_test(NAME e2e.headless_main_menu COMMAND glimmerloom --headless --frames 30 --seed 1 --data-dir ${CMAKE_BINARY_DIR}/e2e-data/engine)
add_test(NAME e2e.unknown_scene_exits_2 COMMAND glimmerloom --headless --frames 1 --scene NoSuchScene)
set_tests_properties(e2e.unknown_scene_exits_2 PROPERTIES WILL_FAIL TRUE)
