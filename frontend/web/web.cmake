# The browser build (under emcmake): the page in dist/, and the same game as a
# command line under node for the scenario tests.
set(NUMTRAIL_WEB_DIST ${CMAKE_BINARY_DIR}/dist)
set(WEB_DIR ${CMAKE_SOURCE_DIR}/frontend/web)
find_program(NUMTRAIL_NODE NAMES node nodejs REQUIRED)

set(WEB_LINK -sALLOW_MEMORY_GROWTH=1 -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8,callMain)

# The page has no file system: the configuration is built into the wasm
# (embed_files.mjs) and the levels come as one file (levels.txt, which the
# page's asset reader answers the level files from). The title needs no
# level: the page fetches levels.txt after the first frame and hands it to
# the game, holding the player's input until then. Fonts are fetched by the
# page itself; the sounds are made from their recipes in the wasm
# (common/interface_sounds.h), so none is downloaded.
set(NUMTRAIL_EMBEDDED ${CMAKE_BINARY_DIR}/bundled_files.cpp)
add_custom_command(OUTPUT ${NUMTRAIL_EMBEDDED}
  COMMAND ${NUMTRAIL_NODE} ${WEB_DIR}/embed_files.mjs ${NUMTRAIL_EMBEDDED}
          /assets/config.ini=${CMAKE_SOURCE_DIR}/assets/config.ini
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/config.ini ${WEB_DIR}/embed_files.mjs VERBATIM)
target_sources(numtrail_frontend PRIVATE ${NUMTRAIL_EMBEDDED})

file(GLOB NUMTRAIL_LEVEL_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/Data/lst_*.txt)
set(NUMTRAIL_LEVEL_PACK ${CMAKE_BINARY_DIR}/levels.txt)
add_custom_command(OUTPUT ${NUMTRAIL_LEVEL_PACK}
  COMMAND ${NUMTRAIL_NODE} ${WEB_DIR}/make_levels.mjs ${CMAKE_SOURCE_DIR}/assets/Data ${NUMTRAIL_LEVEL_PACK}
  DEPENDS ${NUMTRAIL_LEVEL_FILES} ${WEB_DIR}/make_levels.mjs VERBATIM)

# The fonts cut down to the characters the game can show (printable ASCII:
# tests/web/fonts.test.mjs checks every text of the game against them), as
# WOFF2; the desktop keeps the whole fonts.
find_program(NUMTRAIL_PYFTSUBSET pyftsubset REQUIRED)
set(NUMTRAIL_WEB_FONTS)
foreach(weight Regular Bold)
  set(out ${NUMTRAIL_WEB_DIST}/assets/fonts/Roboto-${weight}.woff2)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${NUMTRAIL_WEB_DIST}/assets/fonts
    COMMAND ${NUMTRAIL_PYFTSUBSET} ${CMAKE_SOURCE_DIR}/assets/fonts/Roboto-${weight}.ttf
            --unicodes=U+0020-007E --flavor=woff2 --output-file=${out}
    DEPENDS ${CMAKE_SOURCE_DIR}/assets/fonts/Roboto-${weight}.ttf VERBATIM)
  list(APPEND NUMTRAIL_WEB_FONTS ${out})
endforeach()
add_custom_target(numtrail_web_assets DEPENDS ${NUMTRAIL_LEVEL_PACK} ${NUMTRAIL_WEB_FONTS})

set_target_properties(numtrail PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${NUMTRAIL_WEB_DIST})
add_dependencies(numtrail numtrail_web_assets)
target_link_options(numtrail PRIVATE ${WEB_LINK} -sENVIRONMENT=web -sFILESYSTEM=0)
# The page's main runs the game's loop alone (RunInPage): the headless runs
# of the command line are not linked.
target_compile_definitions(numtrail PRIVATE NUMTRAIL_PAGE)

# The command line for node: files are the machine's own (NODERAWFS), read
# and stored by the desktop's file code; the page links none of it. It links
# the page's app objects; only where its assets are (the source tree's) is
# compiled for it apart.
add_library(numtrail_frontend_cli STATIC ${WEB_DIR}/cli_front_end.cpp)
target_link_libraries(numtrail_frontend_cli PUBLIC numtrail_kit numtrail_posix)
add_library(numtrail_app_assets_cli STATIC app/assets_dir.cpp app/built_in_assets.cpp)
target_include_directories(numtrail_app_assets_cli PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(numtrail_app_assets_cli PRIVATE NUMTRAIL_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets"
                                                           NUMTRAIL_INSTALL_ASSETS_RELATIVE="${NUMTRAIL_ASSETS_FROM_BIN}")
add_library(numtrail_app_cli STATIC $<TARGET_OBJECTS:numtrail_app_code>)
target_link_libraries(numtrail_app_cli PUBLIC numtrail_game numtrail_kit numtrail_frontend_cli numtrail_app_assets_cli)
add_executable(numtrail_cli app/main.cpp)
target_link_libraries(numtrail_cli PRIVATE numtrail_app_cli)
target_link_options(numtrail_cli PRIVATE ${WEB_LINK} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  "SHELL:--pre-js ${WEB_DIR}/cli_pre.js")
set_property(TARGET numtrail_cli APPEND PROPERTY LINK_DEPENDS ${WEB_DIR}/cli_pre.js)

# The page's own files beside the glue and the wasm. Its scripts are one
# file, page.js, joined in this order (each uses what the ones before set).
set(WEB_PAGE_SCRIPTS
  ${WEB_DIR}/page/density.js
  ${WEB_DIR}/page/canvas_painter.js
  ${WEB_DIR}/page/page_store.js
  ${WEB_DIR}/page/game_tabs.js
  ${WEB_DIR}/page/numtrail_page.js
  ${WEB_DIR}/page/back_key.js
  ${WEB_DIR}/page/pwa.js)
set(NUMTRAIL_PAGE_BUNDLE ${CMAKE_BINARY_DIR}/page.js)
add_custom_command(OUTPUT ${NUMTRAIL_PAGE_BUNDLE}
  COMMAND ${NUMTRAIL_NODE} ${WEB_DIR}/bundle_page.mjs ${EMSCRIPTEN_ROOT_PATH}/tools/acorn-optimizer.js
          ${NUMTRAIL_PAGE_BUNDLE} ${WEB_PAGE_SCRIPTS}
  DEPENDS ${WEB_PAGE_SCRIPTS} ${WEB_DIR}/bundle_page.mjs VERBATIM)
add_custom_target(numtrail_web_page DEPENDS ${NUMTRAIL_PAGE_BUNDLE})
add_dependencies(numtrail numtrail_web_page)
set(WEB_STATIC
  ${WEB_DIR}/page/index.html
  ${NUMTRAIL_PAGE_BUNDLE}
  ${WEB_DIR}/page/manifest.webmanifest)

# The icons are the window's icon art drawn by the desktop's painter: the
# desktop build's make_icons draws them (./build.sh web builds it first).
if(NOT NUMTRAIL_ICON_TOOL OR NOT EXISTS "${NUMTRAIL_ICON_TOOL}")
  message(FATAL_ERROR "NUMTRAIL_ICON_TOOL must name the desktop build's make_icons (./build.sh web passes it)")
endif()

# They are then recompressed losslessly (zopflipng: the same pixels in about
# half the bytes), only when the tool changes.
find_program(NUMTRAIL_ZOPFLIPNG zopflipng REQUIRED)
set(NUMTRAIL_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(NUMTRAIL_ICONS)
set(NUMTRAIL_ICON_PACKING)
foreach(icon icon-180 icon-192 icon-512 icon-maskable-512)
  list(APPEND NUMTRAIL_ICONS ${NUMTRAIL_ICON_DIR}/${icon}.png)
  list(APPEND NUMTRAIL_ICON_PACKING COMMAND ${NUMTRAIL_ZOPFLIPNG} -y
       ${NUMTRAIL_ICON_DIR}/${icon}.png ${NUMTRAIL_ICON_DIR}/${icon}.png)
endforeach()
add_custom_command(OUTPUT ${NUMTRAIL_ICONS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${NUMTRAIL_ICON_DIR}
  COMMAND ${NUMTRAIL_ICON_TOOL} ${NUMTRAIL_ICON_DIR}
  ${NUMTRAIL_ICON_PACKING}
  DEPENDS ${NUMTRAIL_ICON_TOOL} VERBATIM)
add_custom_target(numtrail_web_icons DEPENDS ${NUMTRAIL_ICONS})
add_dependencies(numtrail numtrail_web_icons)

# The page and the command line share these objects, built for size:
# - no run-time type information: the game finds its behaviours by class
#   keys (engine/behaviour.h), and the type names of every class and
#   callback were a tenth of the wasm;
# - optimised as one program at the link (-flto), which drops and merges
#   across files what the compiler alone keeps (a further 7 %).
get_property(NUMTRAIL_WEB_TARGETS DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
foreach(t IN LISTS NUMTRAIL_WEB_TARGETS)
  get_target_property(kind ${t} TYPE)
  if(kind MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
    target_compile_options(${t} PRIVATE -fno-rtti -flto)
  endif()
  if(kind STREQUAL "EXECUTABLE")
    target_link_options(${t} PRIVATE -flto)
  endif()
endforeach()

set_property(TARGET numtrail APPEND PROPERTY LINK_DEPENDS ${WEB_STATIC} ${WEB_DIR}/page/sw.js ${WEB_DIR}/make_sw.mjs
  ${WEB_DIR}/compress.mjs ${NUMTRAIL_ICONS} ${NUMTRAIL_LEVEL_PACK})
add_custom_command(TARGET numtrail POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${NUMTRAIL_WEB_DIST}/assets/fonts
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_STATIC} ${NUMTRAIL_LEVEL_PACK} ${NUMTRAIL_WEB_DIST}/
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/fonts/LICENSE.txt ${NUMTRAIL_WEB_DIST}/assets/fonts/
  # (the whole fonts, the bundled configuration and the page's seven
  # scripts of older builds)
  COMMAND ${CMAKE_COMMAND} -E rm -f ${NUMTRAIL_WEB_DIST}/assets/fonts/Roboto-Regular.ttf
          ${NUMTRAIL_WEB_DIST}/assets/fonts/Roboto-Bold.ttf ${NUMTRAIL_WEB_DIST}/numtrail.data
          ${NUMTRAIL_WEB_DIST}/density.js ${NUMTRAIL_WEB_DIST}/canvas_painter.js ${NUMTRAIL_WEB_DIST}/page_store.js
          ${NUMTRAIL_WEB_DIST}/game_tabs.js ${NUMTRAIL_WEB_DIST}/numtrail_page.js ${NUMTRAIL_WEB_DIST}/back_key.js
          ${NUMTRAIL_WEB_DIST}/pwa.js
  # (the sound files of older builds: the game now renders its sounds itself)
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${NUMTRAIL_WEB_DIST}/assets/sounds
  COMMAND ${CMAKE_COMMAND} -E copy ${NUMTRAIL_ICONS} ${NUMTRAIL_WEB_DIST}/
  # Then the worker lists and hashes every file above, and last every file
  # gets its precompressed .br and .gz beside it (serve.mjs sends them).
  COMMAND ${NUMTRAIL_NODE} ${WEB_DIR}/make_sw.mjs ${NUMTRAIL_WEB_DIST} ${WEB_DIR}/page/sw.js
  COMMAND ${NUMTRAIL_NODE} ${WEB_DIR}/compress.mjs ${NUMTRAIL_WEB_DIST}
  VERBATIM)
