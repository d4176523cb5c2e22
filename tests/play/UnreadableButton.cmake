# Plays a whole game with both pictures of one button unreadable, for a ctest test.
#   -DGAME=exe -DSCRIPT=file.play -DASSETS=dir -DPICTURES=a.png+b.png -DWORK=dir
# The game's files are links to ASSETS with garbage in place of the PICTURES. A plain drawn
# button stands in (found by the picture's name, so the script plays as written): the game must
# play to its end, and --strict-assets must name both pictures.
file(REMOVE_RECURSE "${WORK}")
string(REPLACE "+" ";" pictures "${PICTURES}")
file(GLOB_RECURSE files RELATIVE "${ASSETS}" "${ASSETS}/*")
foreach(name ${files})
  get_filename_component(dir "${WORK}/assets/${name}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  list(FIND pictures "${name}" at)
  if(at GREATER -1)
    file(WRITE "${WORK}/assets/${name}" "this is not what the name says\n")
  else()
    file(CREATE_LINK "${ASSETS}/${name}" "${WORK}/assets/${name}" SYMBOLIC)
  endif()
endforeach()
execute_process(COMMAND "${GAME}" --headless --unfinished-frames --script "${SCRIPT}" --assets "${WORK}/assets"
                        --shots "${WORK}/shots" --strict-assets
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
get_filename_component(script_name "${SCRIPT}" NAME)
if(NOT all MATCHES "${script_name}: passed")
  message(FATAL_ERROR "${all}\nthe game did not play to its end with ${PICTURES} unreadable")
endif()
foreach(picture ${pictures})
  if(NOT all MATCHES "unreadable assets \\([0-9]+\\):\n([^\n]*\n)*  ${picture}\n")
    message(FATAL_ERROR "${all}\n--strict-assets does not name ${picture}")
  endif()
endforeach()
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "${all}\nexit code ${rc}, wanted 1 (assets are unreadable)")
endif()
file(REMOVE_RECURSE "${WORK}")
