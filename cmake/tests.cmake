# Tests are named <preset>/<folder below tests>[/<name>], which is what `./dev test FILTER` matches; those of
# tests/system are just system/<name>. test-targets.txt tells it what to build for each.
set(VELQOR_TEST_TARGETS ${PROJECT_BINARY_DIR}/test-targets.txt)
file(WRITE ${VELQOR_TEST_TARGETS} "")

# velqor_command_test(<full name> COMMAND <command>... [WINE] [DISPLAY] [NEEDS <target>...] [TIMEOUT <seconds>])
#
# WINE runs the command through tools/wine, in a prefix of its own; DISPLAY adds an X server of its own.
function(velqor_command_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WINE;DISPLAY" "TIMEOUT" "COMMAND;NEEDS")
  if(WIN32 AND (arg_WINE OR arg_DISPLAY))
    set(runner ${PROJECT_SOURCE_DIR}/tools/wine)
    if(VELQOR_PRESET STREQUAL win64)
      list(APPEND runner --win64)
    endif()
    if(arg_DISPLAY)
      list(APPEND runner --xvfb)
    endif()
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND ${runner} ${arg_COMMAND})
  set(environment GTEST_BRIEF=1 UBSAN_OPTIONS=print_stacktrace=1 PYTHONDONTWRITEBYTECODE=1
      PYTHONPATH=${PROJECT_SOURCE_DIR}/tools VELQOR_BUILD_DIR=${PROJECT_BINARY_DIR}
      VELQOR_KEYS_DIR=${VELQOR_DEVELOPMENT_KEYS})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT} ENVIRONMENT "${environment}")
  list(JOIN arg_NEEDS " " targets)
  string(STRIP "${name} ${targets}" line)
  file(APPEND ${VELQOR_TEST_TARGETS} "${line}\n")
endfunction()

function(velqor_test_name variable name)
  cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY ${PROJECT_SOURCE_DIR}/tests OUTPUT_VARIABLE folder)
  string(REPLACE / _ flat ${folder})
  if(NOT flat MATCHES "(^|_)${name}$")
    string(APPEND folder /${name})
  endif()
  if(NOT VELQOR_SYSTEM_TESTS)
    string(PREPEND folder ${VELQOR_PRESET}/)
  endif()
  set(${variable} ${folder} PARENT_SCOPE)
endfunction()

# velqor_test(<name> [SOURCES <file>...] [PORTABLE <file>... | PORTABLE ALL] [DISPLAY] [SHARDS <count>]
#             [USES <package>...] [LIBRARIES <library>...] [NEEDS <target>...] [TIMEOUT <seconds>] [BUILD_MODE <mode>])
#
# The GoogleTest program bin/<name>_test, from SOURCES or else from every .cpp file of this folder. On Linux it has only
# the PORTABLE files. NEEDS are the programs and fixtures that it uses on Windows. SHARDS splits a slow program into
# several tests that run side by side.
function(velqor_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "DISPLAY" "BUILD_MODE;SHARDS;TIMEOUT" "SOURCES;PORTABLE;NEEDS;USES;LIBRARIES")
  if(NOT arg_SOURCES)
    file(GLOB arg_SOURCES CONFIGURE_DEPENDS *.cpp)
  endif()
  if(NOT WIN32)
    unset(arg_NEEDS)
    if(NOT arg_PORTABLE STREQUAL ALL)
      set(arg_SOURCES ${arg_PORTABLE})
    endif()
  endif()
  if(NOT arg_SOURCES)
    return()
  endif()

  set(program ${name}_test)
  list(TRANSFORM arg_BUILD_MODE PREPEND "BUILD_MODE;")
  velqor_program(${program} ${arg_BUILD_MODE} SOURCES ${arg_SOURCES}
                 USES ${arg_USES} support LIBRARIES ${arg_LIBRARIES} gtest_main)
  target_compile_options(${program} PRIVATE -O0)
  if(WIN32)
    target_link_options(${program} PRIVATE ${VELQOR_UNINLINED_TYPE_INFO})
  endif()

  velqor_test_name(test ${name})
  set(options WINE TIMEOUT ${arg_TIMEOUT} NEEDS ${program} ${arg_NEEDS})
  if(arg_DISPLAY)
    list(APPEND options DISPLAY)
  endif()
  if(NOT arg_SHARDS)
    velqor_command_test(${test} ${options} COMMAND $<TARGET_FILE:${program}>)
    return()
  endif()
  foreach(shard RANGE 1 ${arg_SHARDS})
    math(EXPR index "${shard} - 1")
    velqor_command_test(${test}/${shard} ${options} COMMAND $<TARGET_FILE:${program}>)
    set_property(TEST ${test}/${shard} APPEND PROPERTY ENVIRONMENT GTEST_TOTAL_SHARDS=${arg_SHARDS}
                 GTEST_SHARD_INDEX=${index})
  endforeach()
endfunction()

# velqor_python_test(<name>_test.py <what velqor_command_test takes>...)
#
# A unittest file, run once: with the Windows build. It can import from tools/, and finds the build folder in
# $VELQOR_BUILD_DIR and the throw-away keys in $VELQOR_KEYS_DIR.
function(velqor_python_test file)
  if(WIN32)
    string(REGEX REPLACE "_test\\.py$" "" name ${file})
    velqor_test_name(test ${name})
    velqor_command_test(${test} ${ARGN} COMMAND python3 -m unittest discover -s ${CMAKE_CURRENT_SOURCE_DIR} -p ${file})
  endif()
endfunction()

# velqor_sign_launcher(<program> <version> <channel>)
#
# Whenever the program is linked, signs it with the throw-away keys as that release of the launcher.
function(velqor_sign_launcher program version channel)
  set(file $<TARGET_FILE:${program}>)
  add_custom_command(TARGET ${program} POST_BUILD VERBATIM
                     COMMAND ${PROJECT_SOURCE_DIR}/tools/sign launcher --keys ${VELQOR_DEVELOPMENT_KEYS}
                             --version ${version} --channel ${channel} ${file} ${file})
endfunction()
