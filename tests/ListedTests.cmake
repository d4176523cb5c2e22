cmake_minimum_required(VERSION 3.25)
# Checks that every folder of tests is run by ctest: each one listed below has at least one test
# in `ctest -N` of this build, and every folder under tests/ is listed (a folder whose tests never
# reach ctest, as an add_test before enable_testing once did, fails here).
#   -DCTEST=<ctest> -DBUILD_DIR=<build> -DSOURCE_DIR=<source> -DFUZZERS=ON|OFF -DSANITIZE=ON|OFF -DJVM=ON|OFF
execute_process(COMMAND ${CTEST} -N --show-only=json-v1 --test-dir ${BUILD_DIR}
                OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ctest -N failed (${rc})")
endif()
string(JSON count LENGTH "${listing}" tests)
set(listed "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${listing}" tests ${i} name)
  string(JSON command ERROR_VARIABLE no_command GET "${listing}" tests ${i} command 0)
  list(APPEND listed "${name} ${command}")
endforeach()

# folder | what one of its tests looks like (name, then command) | when it has tests at all
set(folders
  "tests/engine|/engine_tests$|ON"
  "tests/engine/platform/audio/sdl|/engine_sdl_tests$|ON"
  "tests/game|/game_tests$|ON"
  "tests/android|/android_tests$|${JVM}"
  "tests/hosts|/host_tests$|ON"
  "tests/hosts/scripts|^player\\.|ON"
  "tests/play|^play\\.|ON"
  "tests/monkey|^monkey|ON"
  "tests/fuzz|^fuzz_|${FUZZERS}"
  "tests/assets|^assets|ON"
  "tests/install|^install\\.|NOT_SANITIZE"
  "tests/web|^web|ON"
  "tests/docs|^docs\\.|ON"
  "hosts/android/test|^android_jvm_|JVM_UNSANITIZED")
set(failures "")
set(known "support")
foreach(row ${folders})
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 folder)
  list(GET row 1 pattern)
  list(GET row 2 when)
  if(folder MATCHES "^tests/([^/]+)")
    list(APPEND known ${CMAKE_MATCH_1})
  endif()
  if(when STREQUAL "NOT_SANITIZE")
    set(when ON)
    if(SANITIZE)
      set(when OFF)
    endif()
  elseif(when STREQUAL "JVM_UNSANITIZED")
    set(when OFF)
    if(JVM AND NOT SANITIZE)
      set(when ON)
    endif()
  endif()
  if(NOT when)
    continue()
  endif()
  set(found 0)
  foreach(entry ${listed})
    string(REPLACE " " ";" words "${entry}")
    foreach(word ${words})
      if(word MATCHES "${pattern}")
        math(EXPR found "${found} + 1")
        break()
      endif()
    endforeach()
  endforeach()
  message("${folder}: ${found} tests")
  if(found EQUAL 0)
    list(APPEND failures "${folder} has no test in ctest -N (looked for ${pattern})")
  endif()
endforeach()
file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR}/tests ${SOURCE_DIR}/tests/*)
foreach(entry ${entries})
  if(IS_DIRECTORY ${SOURCE_DIR}/tests/${entry} AND NOT entry IN_LIST known)
    list(APPEND failures "tests/${entry} is not in the table of tests/ListedTests.cmake")
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "tests that never run:\n  ${text}")
endif()
message("every folder's tests are listed")
