# The web build's programs. `tidebite_headless`: the headless driver for node, reading
# and writing the host's files directly (scenes, scenario files, the data folder), with
# the exit status of main as the process's.
add_executable(tidebite_headless app/main.cpp app/web/no_window.cpp)
target_link_libraries(tidebite_headless PRIVATE tidebite_app tidebite_warnings)
target_link_options(tidebite_headless PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
                    -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=8MB)

# `tidebite-node`: runs the headless build as a program, with the same command line
# as the native binary (what scripts/compare_logs.sh and scripts/web/scenarios.sh use).
find_program(TIDEBITE_NODE node REQUIRED)
file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/tidebite-node"
     CONTENT "#!/bin/sh\n# Node 20 fetches with its own fetch unless told not to; 3.1.6's loader needs its own.\nexec \"${TIDEBITE_NODE}\" --no-experimental-fetch \"$<TARGET_FILE_DIR:tidebite_headless>/tidebite_headless.js\" \"$@\"\n"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# `tidebite_web`: the game in a browser page (web/index.html), drawing with WebGL 2
# through our SDL and GLES backends. Its scenes and font are packed into
# tidebite.data at the paths the native build reads them from.
file(GLOB TIDEBITE_WINDOW_SOURCES CONFIGURE_DEPENDS engine/backends/sdl/*.cpp engine/backends/gles/*.cpp
     engine/backends/stb/*.cpp app/windowed_*.cpp app/window_*.cpp)
add_library(tidebite_window STATIC ${TIDEBITE_WINDOW_SOURCES})
target_link_libraries(tidebite_window PUBLIC tidebite_app PRIVATE PkgConfig::SDL2 PkgConfig::GLES tidebite_warnings)
target_include_directories(tidebite_window SYSTEM PRIVATE ${TIDEBITE_STB_DIR})

set(TIDEBITE_SITE_DIR "${CMAKE_CURRENT_BINARY_DIR}/site")
add_executable(tidebite_web app/main.cpp app/web/page.cpp)
target_link_libraries(tidebite_web PRIVATE tidebite_window PkgConfig::SDL2 PkgConfig::GLES PkgConfig::OPENAL
                      tidebite_warnings)
set_target_properties(tidebite_web PROPERTIES OUTPUT_NAME tidebite RUNTIME_OUTPUT_DIRECTORY "${TIDEBITE_SITE_DIR}")
target_link_options(tidebite_web PRIVATE -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=8MB
                    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=ccall
                    "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/app/web/page.js"
                    "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/scenes@${TIDEBITE_SOURCE_SCENES}"
                    "SHELL:--preload-file ${TIDEBITE_FONT_FILE}@${TIDEBITE_FONT_FILE}")
set_property(TARGET tidebite_web APPEND PROPERTY LINK_DEPENDS ${TIDEBITE_FONT_FILE}
                                                             ${CMAKE_CURRENT_SOURCE_DIR}/app/web/page.js)
# The page's own files (web/), the icons, the service worker named after the build and
# a gzip and a brotli copy of every file (scripts/web/finish-site.js), redone whenever
# the game is linked again or a page file changes.
file(GLOB TIDEBITE_PAGE_FILES CONFIGURE_DEPENDS web/*)
add_custom_command(OUTPUT "${TIDEBITE_SITE_DIR}/sw.js"
                   COMMAND "${TIDEBITE_NODE}" "${CMAKE_CURRENT_SOURCE_DIR}/scripts/web/finish-site.js"
                           "${CMAKE_CURRENT_SOURCE_DIR}/web" "${TIDEBITE_SITE_DIR}"
                   DEPENDS tidebite_web ${TIDEBITE_PAGE_FILES} "${CMAKE_CURRENT_SOURCE_DIR}/scripts/web/finish-site.js"
                   COMMENT "Finishing the web site (icons, service worker, compressed copies)" VERBATIM)
add_custom_target(tidebite_site ALL DEPENDS "${TIDEBITE_SITE_DIR}/sw.js")
