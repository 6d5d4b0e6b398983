# The web build (emcmake cmake, configured by scripts/web): the game compiled to WebAssembly and assembled
# into a static site in ${CMAKE_BINARY_DIR}/site. Libraries come from CHESS_WEB_PREFIX (built by
# scripts/web-deps.sh), never from emscripten's ports, which would need the network.
set(CHESS_WEB_PREFIX "" CACHE PATH "Prefix holding SDL2, SDL2_ttf, SDL2_mixer, SDL2_image and FreeType for the web")
if(NOT CHESS_WEB_PREFIX OR NOT EXISTS "${CHESS_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "CHESS_WEB_PREFIX must name the web libraries' prefix (scripts/web builds it)")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${CHESS_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${CHESS_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${CHESS_WEB_PREFIX}/lib/pkgconfig:${CHESS_WEB_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

set(CHESS_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(CHESS_FUZZ OFF CACHE BOOL "" FORCE)

# No threads in the page (a threaded page needs cross-origin isolation headers that static hosts rarely
# send); libraries that ask for Threads::Threads get nothing.
add_library(Threads::Threads INTERFACE IMPORTED)

# JavaScript exceptions: a damaged saved file is caught and reported. (The wasm exception proposal builds
# with this emscripten but fails at run time.)
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

set(CHESS_WEB_SOURCE_DIR "${PROJECT_SOURCE_DIR}/web")
set(CHESS_WEB_SITE "${CMAKE_BINARY_DIR}/site")

function(chess_add_web_site)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  find_program(CHESS_PYFTSUBSET pyftsubset REQUIRED)
  find_program(CHESS_NODE node REQUIRED)
  set(site "${CHESS_WEB_SITE}")
  set(gen "${CMAKE_BINARY_DIR}/web-gen")
  file(MAKE_DIRECTORY "${site}" "${gen}/fonts")

  # The fonts, cut down to the characters the game can show: ASCII, Latin-1 (names typed by players),
  # the chess pieces, the gear and the replacement character.
  set(fonts_dir /usr/share/fonts/truetype/dejavu)
  set(unicodes "U+0020-007E,U+00A0-00FF,U+2022,U+2026,U+2190-2193,U+2605,U+2654-265F,U+2699,U+2713,U+2715,U+FFFD")
  set(subset_fonts)
  foreach(face DejaVuSans DejaVuSans-Bold)
    add_custom_command(OUTPUT "${gen}/fonts/${face}.ttf"
      COMMAND ${CHESS_PYFTSUBSET} "${fonts_dir}/${face}.ttf" "--unicodes=${unicodes}"
              --layout-features=* --no-hinting --desubroutinize "--output-file=${gen}/fonts/${face}.ttf"
      DEPENDS "${fonts_dir}/${face}.ttf"
      COMMENT "Subsetting ${face}")
    list(APPEND subset_fonts "${gen}/fonts/${face}.ttf")
  endforeach()
  add_custom_target(chess_web_fonts DEPENDS ${subset_fonts})

  # The page's runtime: the data folder in the browser's storage and the test interface.
  set(funcs "${gen}/library-funcs.json")
  # SDL's audio calls these runtime helpers; written as a file because CMake and Ninja mangle a "$" inline.
  file(WRITE "${funcs}" "[\"$autoResumeAudioContext\", \"$dynCall\"]")
  target_sources(chess PRIVATE "${PROJECT_SOURCE_DIR}/src/game/TestBridgeWeb.cpp")
  add_dependencies(chess chess_web_fonts)
  set_target_properties(chess PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${site}"
    LINK_DEPENDS "${CHESS_WEB_SOURCE_DIR}/pre.js")
  target_link_options(chess PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=0
    -sEXPORTED_FUNCTIONS=_main,_chess_test_state,_chess_test_point,_chess_test_stats,_chess_test_canvas,_chess_test_search,_chess_back,_chess_storage_refused,_chess_storage_stored,_chess_clipboard_settled,_chess_copy_text_at,_chess_page_hidden,_chess_toast,_chess_test_safe_area,_chess_wake
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
    -sGL_WORKAROUND_SAFARI_GETCONTEXT_BUG=0  # its wrapper of getContext throws where WebGL is off
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${funcs}"
    -lidbfs.js
    "--pre-js=${CHESS_WEB_SOURCE_DIR}/pre.js"
    "--preload-file=${gen}/fonts@/fonts")

  # The search worker: Master's search (and any search asked of it) in a Web Worker of its own.
  add_executable(chess_search_worker "${PROJECT_SOURCE_DIR}/src/game/SearchWorkerWeb.cpp")
  target_link_libraries(chess_search_worker PRIVATE master)
  set_target_properties(chess_search_worker PROPERTIES OUTPUT_NAME "search-worker" SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${site}")
  target_link_options(chess_search_worker PRIVATE -sBUILD_AS_WORKER=1 -sENVIRONMENT=worker
    -sEXPORTED_FUNCTIONS=_chess_search -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=32MB)
  add_dependencies(chess chess_search_worker)

  # The icons, drawn by the game's own art code, run under Node.js at build time.
  add_executable(chess_web_icons "${CHESS_WEB_SOURCE_DIR}/icons.cpp")
  target_link_libraries(chess_web_icons PRIVATE game_look)
  target_link_options(chess_web_icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
    -sWASM_ASYNC_COMPILATION=0)  # Node.js 20 has a fetch that this runtime would try on a file path
  set(icons "${site}/icon-192.png" "${site}/icon-512.png" "${site}/icon-maskable-512.png")
  add_custom_command(OUTPUT ${icons}
    COMMAND ${CHESS_NODE} "$<TARGET_FILE:chess_web_icons>" "${site}"
    DEPENDS chess_web_icons
    COMMENT "Drawing the app icons")

  # The static files, and the service worker stamped with a version made of every file's contents, so
  # a new build is taken on the next visit.
  set(static index.html manifest.webmanifest)
  set(copied)
  foreach(f ${static})
    add_custom_command(OUTPUT "${site}/${f}"
      COMMAND ${CMAKE_COMMAND} -E copy "${CHESS_WEB_SOURCE_DIR}/${f}" "${site}/${f}"
      DEPENDS "${CHESS_WEB_SOURCE_DIR}/${f}")
    list(APPEND copied "${site}/${f}")
  endforeach()
  add_custom_command(OUTPUT "${site}/sw.js"
    COMMAND ${Python3_EXECUTABLE} "${CHESS_WEB_SOURCE_DIR}/stamp_sw.py" "${CHESS_WEB_SOURCE_DIR}/sw.js" "${site}"
    DEPENDS chess "${CHESS_WEB_SOURCE_DIR}/sw.js" "${CHESS_WEB_SOURCE_DIR}/stamp_sw.py" ${copied} ${icons}
    COMMENT "Stamping the service worker")
  # Precompressed copies for the server to send by the browser's Accept-Encoding.
  find_program(CHESS_BROTLI brotli REQUIRED)
  add_custom_command(OUTPUT "${site}/chess.wasm.br"
    COMMAND ${Python3_EXECUTABLE} "${CHESS_WEB_SOURCE_DIR}/compress.py" "${site}" "${CHESS_BROTLI}"
    DEPENDS "${site}/sw.js" "${CHESS_WEB_SOURCE_DIR}/compress.py"
    COMMENT "Compressing the site")
  add_custom_target(chess_web_site ALL DEPENDS "${site}/sw.js" "${site}/chess.wasm.br" ${copied} ${icons})
endfunction()
