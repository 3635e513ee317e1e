# Run after a test program is linked: lists its tests and writes a ctest file
# with one ctest test per test suite (all of a suite's cases in one process).
# Where starting a process is most of a small test's time (a sanitizer's
# start-up, the emulator), this runs the same cases in a fraction of the time.
#   -D TEST_EXECUTABLE=program  -D TEST_EMULATOR="words" (may be empty)
#   -D TEST_LABEL=label  -D TEST_WORKING_DIR=dir  -D CTEST_FILE=output
cmake_minimum_required(VERSION 3.20)

separate_arguments(emulator UNIX_COMMAND "${TEST_EMULATOR}")
execute_process(
  COMMAND ${emulator} "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT 120
  RESULT_VARIABLE result
  OUTPUT_VARIABLE listed
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listed}${errors}")
endif()

# A suite's line starts at the margin ("Name." or "Prefix/Name.", perhaps with
# a "# TypeParam" comment); its cases are indented beneath it.
string(REPLACE ";" "\\;" listed "${listed}")
string(REPLACE "\n" ";" lines "${listed}")
set(out "")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*\\.)")
    set(suite "${CMAKE_MATCH_1}")
    set(emulator_words "")
    foreach(word IN LISTS emulator)
      string(APPEND emulator_words " [==[${word}]==]")
    endforeach()
    string(APPEND out
      "add_test([==[${suite}*]==]${emulator_words} [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}*]==])\n"
      "set_tests_properties([==[${suite}*]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==] LABELS ${TEST_LABEL})\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test suite:\n${listed}")
endif()
file(WRITE "${CTEST_FILE}" "${out}")
