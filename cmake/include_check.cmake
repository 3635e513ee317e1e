# include_check: every source of the game's libraries, and of the test
# support and some test programs, compiled on its own (-fsyntax-only), so that
# a file leaning on the includes of another in its batch fails even in a
# batched tree. A header is compiled on its own unless some source includes
# it first (that source's check then proves it). Not part of `all`; built by
# `./build.sh check-includes`. The objects are never written, so the check
# runs anew each time it is asked for.
set(NUMTRAIL_CHECKED_LIBS numtrail_engine numtrail_game numtrail_kit numtrail_posix numtrail_window_code
    numtrail_frontend numtrail_app_code numtrail_app_assets numtrail_window numtrail_desktop)
add_custom_target(include_check)

# A copy of TARGET's sources and flags that only checks its files.
function(numtrail_check_alone target)
  get_target_property(srcs ${target} SOURCES)
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  if(NOT srcs)
    return()
  endif()
  set(alone ${target}_alone)
  add_library(${alone} OBJECT EXCLUDE_FROM_ALL ${srcs})
  target_link_libraries(${alone} PRIVATE "$<TARGET_PROPERTY:${target},LINK_LIBRARIES>")
  target_include_directories(${alone} PRIVATE "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
  target_compile_definitions(${alone} PRIVATE "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
  target_compile_options(${alone} PRIVATE "$<TARGET_PROPERTY:${target},COMPILE_OPTIONS>" -fsyntax-only)
  set_target_properties(${alone} PROPERTIES UNITY_BUILD OFF)
  add_dependencies(include_check ${alone})
endfunction()

set(first_included "")
foreach(lib ${NUMTRAIL_CHECKED_LIBS})
  numtrail_check_alone(${lib})
  get_target_property(srcs ${lib} SOURCES)
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  foreach(src ${srcs})
    file(STRINGS ${src} includes REGEX "^#include ")
    if(includes)
      list(GET includes 0 first)
      if(first MATCHES "^#include \"([^\"]+)\"")
        list(APPEND first_included ${CMAKE_MATCH_1})
      endif()
    endif()
  endforeach()
endforeach()

# The test support and the named test folders (a test file takes about two
# seconds even so: all of them would double the check). Their files still
# see the precompiled library headers, as they do when built; what they
# include of the game is checked.
set(NUMTRAIL_INCLUDE_CHECK_TESTS "ads;frontend" CACHE STRING "Test folders whose files include_check compiles alone")
if(NUMTRAIL_TESTS)
  set(checked numtrail_test_support)
  foreach(name ${NUMTRAIL_INCLUDE_CHECK_TESTS})
    if(NOT TARGET test_${name})
      message(FATAL_ERROR "NUMTRAIL_INCLUDE_CHECK_TESTS: no test folder tests/${name}")
    endif()
    list(APPEND checked test_${name})
  endforeach()
  foreach(t ${checked})
    numtrail_check_alone(${t})
    if(NUMTRAIL_TEST_PCH)
      target_precompile_headers(${t}_alone REUSE_FROM numtrail_test_support)
    endif()
  endforeach()
endif()

# The headers no source includes first, each in a source of its own.
file(GLOB_RECURSE headers RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS
     engine/*.h board/*.h play/*.h ui/*.h common/*.h ads/*.h app/*.h)
file(GLOB more RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS frontend/*.h frontend/kit/*.h
     frontend/headless/*.h frontend/posix/*.h frontend/sdl/*.h)
list(APPEND headers ${more})
list(REMOVE_ITEM headers ${first_included})
set(header_srcs "")
foreach(h ${headers})
  set(src ${CMAKE_BINARY_DIR}/include_check/${h}.cpp)
  file(CONFIGURE OUTPUT ${src} CONTENT "#include \"${h}\"\n")
  list(APPEND header_srcs ${src})
endforeach()
if(header_srcs)
  add_library(numtrail_headers_alone OBJECT EXCLUDE_FROM_ALL ${header_srcs})
  target_link_libraries(numtrail_headers_alone PRIVATE numtrail_window_code numtrail_app_code)
  target_compile_options(numtrail_headers_alone PRIVATE -fsyntax-only)
  add_dependencies(include_check numtrail_headers_alone)
endif()
