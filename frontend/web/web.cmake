# The browser build (under emcmake): the page in dist/, and the same game as a
# command line under node for the scenario tests.
set(NUMTRAIL_WEB_DIST ${CMAKE_BINARY_DIR}/dist)
set(WEB_DIR ${CMAKE_SOURCE_DIR}/frontend/web)

set(WEB_LINK -sALLOW_MEMORY_GROWTH=1 -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8,callMain)

# The page reads its assets from the virtual file system at /assets: the
# level files and the configuration, bundled in numtrail.data. Fonts and
# sounds are fetched by the page itself.
set_target_properties(numtrail PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${NUMTRAIL_WEB_DIST})
target_link_options(numtrail PRIVATE ${WEB_LINK} -sENVIRONMENT=web -sFILESYSTEM=1
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/Data@/assets/Data"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/config.ini@/assets/config.ini")

# The command line for node: files are the machine's own (NODERAWFS), read
# and stored by the desktop's file code; the page links none of it.
add_library(numtrail_frontend_cli STATIC ${WEB_DIR}/cli_front_end.cpp)
target_link_libraries(numtrail_frontend_cli PUBLIC numtrail_kit numtrail_posix)
file(GLOB APP_CLI_SRC CONFIGURE_DEPENDS app/*.cpp)
list(FILTER APP_CLI_SRC EXCLUDE REGEX ".*/main\\.cpp$")
add_library(numtrail_app_cli STATIC ${APP_CLI_SRC})
target_link_libraries(numtrail_app_cli PUBLIC numtrail_game numtrail_frontend_cli)
target_compile_definitions(numtrail_app_cli PUBLIC NUMTRAIL_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets"
                                                   NUMTRAIL_INSTALL_ASSETS_RELATIVE="${NUMTRAIL_ASSETS_FROM_BIN}")
add_executable(numtrail_cli app/main.cpp)
target_link_libraries(numtrail_cli PRIVATE numtrail_app_cli)
target_link_options(numtrail_cli PRIVATE ${WEB_LINK} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  "SHELL:--pre-js ${WEB_DIR}/cli_pre.js")
set_property(TARGET numtrail_cli APPEND PROPERTY LINK_DEPENDS ${WEB_DIR}/cli_pre.js)

# The page's own files beside the glue and the wasm.
set(WEB_STATIC
  ${WEB_DIR}/page/index.html
  ${WEB_DIR}/page/numtrail_page.js
  ${WEB_DIR}/page/page_store.js
  ${WEB_DIR}/page/game_tabs.js
  ${WEB_DIR}/page/back_key.js
  ${WEB_DIR}/page/pwa.js
  ${WEB_DIR}/page/manifest.webmanifest)

# The icons are the window's icon art drawn by the desktop's painter: the
# desktop build's make_icons draws them (./build.sh web builds it first).
if(NOT NUMTRAIL_ICON_TOOL OR NOT EXISTS "${NUMTRAIL_ICON_TOOL}")
  message(FATAL_ERROR "NUMTRAIL_ICON_TOOL must name the desktop build's make_icons (./build.sh web passes it)")
endif()
find_program(NUMTRAIL_NODE NAMES node nodejs REQUIRED)

set_property(TARGET numtrail APPEND PROPERTY LINK_DEPENDS ${WEB_STATIC} ${WEB_DIR}/page/sw.js ${WEB_DIR}/make_sw.mjs
  ${NUMTRAIL_ICON_TOOL})
add_custom_command(TARGET numtrail POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${NUMTRAIL_WEB_DIST}/assets/fonts ${NUMTRAIL_WEB_DIST}/assets/sounds
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_STATIC} ${NUMTRAIL_WEB_DIST}/
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/fonts/Roboto-Regular.ttf
          ${CMAKE_SOURCE_DIR}/assets/fonts/Roboto-Bold.ttf ${CMAKE_SOURCE_DIR}/assets/fonts/LICENSE.txt
          ${NUMTRAIL_WEB_DIST}/assets/fonts/
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/sounds/click.wav
          ${CMAKE_SOURCE_DIR}/assets/sounds/cell_touch.wav ${CMAKE_SOURCE_DIR}/assets/sounds/touch.wav
          ${CMAKE_SOURCE_DIR}/assets/sounds/find.wav ${CMAKE_SOURCE_DIR}/assets/sounds/miss.wav
          ${CMAKE_SOURCE_DIR}/assets/sounds/complete.wav ${CMAKE_SOURCE_DIR}/assets/sounds/coins.wav
          ${NUMTRAIL_WEB_DIST}/assets/sounds/
  COMMAND ${NUMTRAIL_ICON_TOOL} ${NUMTRAIL_WEB_DIST}
  # Last: the worker lists and hashes every file above.
  COMMAND ${NUMTRAIL_NODE} ${WEB_DIR}/make_sw.mjs ${NUMTRAIL_WEB_DIST} ${WEB_DIR}/page/sw.js
  VERBATIM)
