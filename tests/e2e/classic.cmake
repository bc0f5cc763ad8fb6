# Headless classic games planned from the --state dump (tests/e2e/classic/play.py, standard library only).
set(CLASSIC_OUT ${CMAKE_BINARY_DIR}/e2e-out/classic)
foreach(mode tap level keys lose)
  glimmer_python_test(e2e.classic.${mode} ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/classic/play.py
                      $<TARGET_FILE:glimmerloom> ${CLASSIC_OUT}/${mode} ${mode})
endforeach()
# Quitting mid-game and starting again continues at the stored level and score.
add_test(NAME e2e.classic.resumes_stored_progress
  COMMAND sh -c "d=\"$1/e2e-out/classic/resume\"; rm -rf \"$d\"; mkdir -p \"$d\" && echo '{\"glimmer_level\": 4, \"glimmer_score\": 3210}' > \"$d/preferences.json\" && \"$0\" --headless --scene GlimmerGameScene --frames 5 --data-dir \"$d\" --state \"$d/state.json\" && grep -q '\"level\": 4' \"$d/state.json\" && grep -q '\"score\": 3210' \"$d/state.json\""
          $<TARGET_FILE:glimmerloom> ${CMAKE_BINARY_DIR})
set_tests_properties(e2e.classic.tap e2e.classic.level e2e.classic.keys e2e.classic.lose e2e.classic.resumes_stored_progress
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
