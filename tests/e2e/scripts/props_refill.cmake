# A prop refilled by a watched rewarded ad, then selected and used on the board: the stock goes
# 0 -> 1 -> 0, the clicks carry count 0 then 1, and the hammered cell pays 10.
# -DEXE=program -DDATA=folder -DSCRIPT=input -DOUT=folder
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${OUT}")
function(run frames state)
  execute_process(COMMAND "${EXE}" --headless --scene GlimmerGameScene --frames ${frames} --seed 7 --data-dir "${DATA}"
                          --input "${SCRIPT}" --state "${OUT}/${state}.json" --screenshot "${OUT}/${state}.png"
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the run to frame ${frames} exited with ${rc}")
  endif()
  file(READ "${OUT}/${state}.json" json)
  set(json "${json}" PARENT_SCOPE)
endfunction()
function(expect json field value)
  string(JSON got GET "${json}" ${ARGN})
  if(NOT "${got}" STREQUAL "${value}")
    message(FATAL_ERROR "${field}: expected ${value}, got ${got}")
  endif()
endfunction()

# One run: the second press seeing stock 1 (its click carries count 1) shows the reward arrived.
run(760 used)
expect("${json}" "first button" hammer props 0 name)
expect("${json}" "stock after the use" 0 props 0 stock)
expect("${json}" "selection after the use" OFF props 0 selected)
expect("${json}" "score of one hammered cell" 10 classic score)
expect("${json}" "turn cycle" WaitingForUser classic state)

file(STRINGS "${DATA}/analytics.jsonl" lines REGEX "\"type\",\"props\"")
list(LENGTH lines count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "expected two prop clicks, got ${count}: ${lines}")
endif()
list(GET lines 0 first)
list(GET lines 1 second)
if(NOT first MATCHES "\\[\"props\",\"hammer\"\\],\\[\"count\",0\\]" OR NOT second MATCHES "\\[\"count\",1\\]")
  message(FATAL_ERROR "the clicks should carry count 0, then 1: ${lines}")
endif()
