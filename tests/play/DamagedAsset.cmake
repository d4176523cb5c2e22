# Plays a chain's script with one asset removed or damaged, for a ctest test.
#   -DGAME=exe -DSCRIPT=file.play -DASSETS=dir -DASSET=name -DMODE=missing|damaged -DWORK=dir
#   [-DDROP=regex] [-DRETARGET=place] [-DSCENE=id]
# The game's files are a copy of ASSETS made of links, without ASSET or with garbage in its place;
# the script loses its `expect visible|hidden @ASSET` lines (the picture cannot be seen), and the
# lines matching DROP (what cannot be touched without it, e.g. the frames of an atlas; a press
# goes with its moves and release); with RETARGET, places on the asset aim at that place instead
# (a missing target's stand-in, found by what marks it); with SCENE, DROP only takes lines played
# in that scene (after its `wait-scene`, before the next one). The chain must play on past the
# scene that needed the asset (to its very end with FULL=1 or CI set, as CI runs it) and
# --strict-assets must name the asset.
cmake_policy(SET CMP0057 NEW) # if(IN_LIST)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/assets")
file(GLOB_RECURSE files RELATIVE "${ASSETS}" "${ASSETS}/*")
foreach(name ${files})
  get_filename_component(dir "${WORK}/assets/${name}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  if(name STREQUAL ASSET)
    if(MODE STREQUAL damaged)
      # The right size class, the wrong bytes: no loader may take it.
      file(WRITE "${WORK}/assets/${name}" "this is not what the name says\n")
    endif()
  else()
    file(CREATE_LINK "${ASSETS}/${name}" "${WORK}/assets/${name}" SYMBOLIC)
  endif()
endforeach()
if(NOT ASSET IN_LIST files)
  message(FATAL_ERROR "${ASSET} is not in ${ASSETS}")
endif()

get_filename_component(base "${ASSET}" NAME)
string(REPLACE "." "\\." pattern "${base}")
file(STRINGS "${SCRIPT}" lines)
set(kept "")
set(dropping_press OFF)
set(scene "")
foreach(line IN LISTS lines)
  if(line MATCHES "^wait-scene ([^ ]+)")
    set(scene "${CMAKE_MATCH_1}")
  endif()
  # A dropped press takes its moves and its release with it.
  if(dropping_press)
    if(line MATCHES "^release")
      set(dropping_press OFF)
    endif()
    if(line MATCHES "^(move|release)")
      continue()
    endif()
  endif()
  if(DEFINED DROP AND line MATCHES "${DROP}" AND (NOT DEFINED SCENE OR scene STREQUAL SCENE))
    if(line MATCHES "^press")
      set(dropping_press ON)
    endif()
    continue()
  endif()
  if(DEFINED RETARGET)
    string(REPLACE "@${base}" "${RETARGET}" line "${line}")
  endif()
  if(NOT line MATCHES "^expect (visible|hidden) @${pattern}")
    string(APPEND kept "${line}\n")
  endif()
endforeach()
get_filename_component(script_name "${SCRIPT}" NAME)
file(WRITE "${WORK}/${script_name}" "${kept}")

# The quick pass ends at the first scene after the one that missed the asset: what comes later
# plays as it does with every asset there, which the chain's own test shows.
set(short --end-past-missed-asset)
foreach(long_pass FULL CI)
  if(NOT "$ENV{${long_pass}}" STREQUAL "" AND NOT "$ENV{${long_pass}}" MATCHES "^(0|false|no)$")
    set(short "")
  endif()
endforeach()
execute_process(COMMAND "${GAME}" --headless --unfinished-frames ${short} --script "${WORK}/${script_name}"
                        --assets "${WORK}/assets" --shots "${WORK}/shots" --strict-assets
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
if(NOT all MATCHES "${script_name}: passed")
  message(FATAL_ERROR "${all}\nthe chain did not play on without ${ASSET} (${MODE})")
endif()
if(NOT all MATCHES "(missing|unreadable) assets \\([0-9]+\\):\n([^\n]*\n)*  ${ASSET}\n")
  message(FATAL_ERROR "${all}\n--strict-assets does not name ${ASSET} (${MODE})")
endif()
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "${all}\nexit code ${rc}, wanted 1 (an asset is missing)")
endif()
file(REMOVE_RECURSE "${WORK}")
