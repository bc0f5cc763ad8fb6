# Sound start-up: without a device the game says so once and runs silent; --mute is honoured.
add_test(NAME e2e.artaudio.silent_without_device
  COMMAND glimmerloom --headless --frames 5 --seed 1 --data-dir ${CMAKE_BINARY_DIR}/e2e-data/artaudio-silent)
set_tests_properties(e2e.artaudio.silent_without_device PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
  PASS_REGULAR_EXPRESSION "warning: no audio device \\(the dummy audio driver\\): the game runs silent")
add_test(NAME e2e.artaudio.mute_flag
  COMMAND glimmerloom --headless --frames 5 --seed 1 --mute --data-dir ${CMAKE_BINARY_DIR}/e2e-data/artaudio-mute)
set_tests_properties(e2e.artaudio.mute_flag PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
  PASS_REGULAR_EXPRESSION "audio: sound and music muted")
