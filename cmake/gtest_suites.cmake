# Run after a test program is linked: lists its tests and writes a ctest file
# with one ctest test per plain test suite (all of its cases in one process)
# and per case of a parameterised one. Where starting a process is most of a
# small test's time (a sanitizer's start-up, the emulator), this runs the same
# cases in a fraction of the time.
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
# a "# TypeParam" comment); its cases are indented beneath it. A parameterised
# suite ("Prefix/Name.") of a few cases is a few long runs over other data (a
# slice of the levels, a view): they stay one test each, so that ctest runs
# them side by side. Any other suite (a table of many small cases, say) is one
# test, and its count of cases its cost, so that ctest starts the big ones
# first.
string(REPLACE ";" "\\;" listed "${listed}")
string(REPLACE "\n" ";" lines "${listed}")
set(emulator_words "")
foreach(word IN LISTS emulator)
  string(APPEND emulator_words " [==[${word}]==]")
endforeach()
set(out "")
set(count 0)
macro(add_one name filter cost)
  string(APPEND out
    "add_test([==[${name}]==]${emulator_words} [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==] "
    "LABELS ${TEST_LABEL} COST ${cost})\n")
  math(EXPR count "${count} + 1")
endmacro()
macro(flush_suite)
  if(suite)
    list(LENGTH cases n)
    if(suite MATCHES "/" AND n LESS_EQUAL ${kFewCases})
      foreach(c IN LISTS cases)
        add_one("${suite}${c}" "${suite}${c}" 1)
      endforeach()
    elseif(n GREATER 0)
      add_one("${suite}*" "${suite}*" ${n})
    endif()
  endif()
  set(cases "")
endmacro()
set(kFewCases 4)
set(suite "")
set(cases "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*\\.)")
    # Taken before flush_suite(), whose own MATCHES clears CMAKE_MATCH_1.
    set(next "${CMAKE_MATCH_1}")
    flush_suite()
    set(suite "${next}")
  elseif(line MATCHES "^  ([^ ]+)")
    list(APPEND cases "${CMAKE_MATCH_1}")
  endif()
endforeach()
flush_suite()
if(count EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test:\n${listed}")
endif()
file(WRITE "${CTEST_FILE}" "${out}")
