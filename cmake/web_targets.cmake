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
