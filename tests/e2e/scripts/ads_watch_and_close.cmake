# Plays the ads preview scene with a scripted input and checks the state dump.
# -DEXE=program -DDATA=folder -DSCRIPT=input -DOUT=folder
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND "${EXE}" --headless --scene AdsPreviewScene --frames 200 --seed 1 --data-dir "${DATA}"
                        --input "${SCRIPT}" --screenshot "${OUT}/sample-ad.png" --state "${OUT}/during.json"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run up to the ad exited with ${rc}")
endif()
file(READ "${OUT}/during.json" during)
string(JSON rewarded ERROR_VARIABLE err GET "${during}" sampleAd rewarded)
if(err OR NOT rewarded)
  message(FATAL_ERROR "no rewarded sample ad on screen at frame 200: ${err}")
endif()
if(NOT EXISTS "${OUT}/sample-ad.png")
  message(FATAL_ERROR "no screenshot")
endif()

execute_process(COMMAND "${EXE}" --headless --scene AdsPreviewScene --frames 540 --seed 1 --data-dir "${DATA}"
                        --input "${SCRIPT}" --state "${OUT}/after.json"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the full run exited with ${rc}")
endif()
file(READ "${OUT}/after.json" after)
string(JSON ad ERROR_VARIABLE err GET "${after}" sampleAd)
if(NOT err)
  message(FATAL_ERROR "the sample ad is still up after the scripted close")
endif()
string(JSON rewards GET "${after}" adsPreview rewards)
string(JSON presses GET "${after}" adsPreview boardPresses)
if(NOT rewards EQUAL 1)
  message(FATAL_ERROR "expected one reward, got ${rewards}")
endif()
if(NOT presses EQUAL 1)
  message(FATAL_ERROR "expected one board press (the one after the ad), got ${presses}")
endif()
