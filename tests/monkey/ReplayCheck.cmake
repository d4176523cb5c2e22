# The monkey's record replays its run: the same frames, the same last picture.
#   cmake -DGAME=... -DDIR=... -DSEED=... -DEVENTS=... -P ReplayCheck.cmake
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
set(common --headless --seed ${SEED} --size 160x240 --shots ${DIR})
execute_process(COMMAND ${GAME} ${common} --monkey ${EVENTS} --monkey-record ${DIR}/record.play
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the monkey failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCH "events, ([0-9]+) frames" _ "${out}")
set(monkey_frames ${CMAKE_MATCH_1})
file(APPEND ${DIR}/record.play "shot replay-end\n")
execute_process(COMMAND ${GAME} ${common} --script ${DIR}/record.play
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the record did not replay (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCH "passed \\(([0-9]+) frames\\)" _ "${out}")
if(NOT CMAKE_MATCH_1 STREQUAL monkey_frames)
  message(FATAL_ERROR "the monkey ran ${monkey_frames} frames, the replay '${CMAKE_MATCH_1}'")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DIR}/monkey-${SEED}-end.png ${DIR}/replay-end.png
                RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "the replay ended on another picture than the monkey's run")
endif()
