# Replays and the daily board, end to end (tests/e2e/replay/replays.py).
glimmer_python_test(e2e.replay.watch_share_and_daily ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/replay/replays.py
                    $<TARGET_FILE:glimmerloom> ${CMAKE_BINARY_DIR}/e2e-data/replay)
