# The libraries of the web build, where the native build finds them with pkg-config:
# Bullet, SQLite and SDL2 as built for wasm by scripts/web/third-party.sh (cached
# outside the clone), OpenAL and WebGL 2 from Emscripten itself, and the header-only
# libraries (GLM, nlohmann-json, stb) from the host's /usr/include, reached through a
# folder of links so that no other host header comes in.
if(NOT TIDEBITE_WEB_THIRD_PARTY)
  execute_process(COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web/third-party.sh
                  OUTPUT_VARIABLE third_party_out RESULT_VARIABLE third_party_rc OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT third_party_rc EQUAL 0)
    message(FATAL_ERROR "scripts/web/third-party.sh failed; run it by hand to see why")
  endif()
  string(REGEX REPLACE ".*\n" "" third_party_out "${third_party_out}")
  set(TIDEBITE_WEB_THIRD_PARTY "${third_party_out}" CACHE PATH "The wasm builds of Bullet, SQLite and SDL2")
endif()
if(NOT EXISTS "${TIDEBITE_WEB_THIRD_PARTY}/done")
  message(FATAL_ERROR "no wasm libraries in TIDEBITE_WEB_THIRD_PARTY=${TIDEBITE_WEB_THIRD_PARTY}")
endif()
set(web_lib "${TIDEBITE_WEB_THIRD_PARTY}/lib")
set(web_inc "${TIDEBITE_WEB_THIRD_PARTY}/include")

set(host_inc "${CMAKE_CURRENT_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY "${host_inc}")
foreach(dir nlohmann glm stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/deps.sh")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${host_inc}/${dir}" SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${host_inc}")
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${host_inc}")
set(TIDEBITE_STB_DIR "${host_inc}/stb" CACHE PATH "stb headers")

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE "${web_inc}/bullet")
target_link_libraries(PkgConfig::BULLET INTERFACE "${web_lib}/libBulletDynamics.a"
                      "${web_lib}/libBulletCollision.a" "${web_lib}/libLinearMath.a")
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 SYSTEM INTERFACE "${web_inc}")
target_link_libraries(SQLite::SQLite3 INTERFACE "${web_lib}/libsqlite3.a")
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
# -I, not -isystem: found before the SDL 1 headers that Emscripten puts among the system ones.
target_include_directories(PkgConfig::SDL2 INTERFACE "${web_inc}/SDL2")
target_link_libraries(PkgConfig::SDL2 INTERFACE "${web_lib}/libSDL2.a")
add_library(PkgConfig::GLES INTERFACE IMPORTED)
target_link_options(PkgConfig::GLES INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_options(PkgConfig::OPENAL INTERFACE -lopenal)

# The game's text: the host's DejaVu Sans (read through node's file system headless).
find_file(TIDEBITE_FONT_FILE DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/TTF
          /usr/share/fonts/dejavu NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

# Exceptions are caught as natively (the engine reports bad input that way).
add_compile_options(-fexceptions)
# Its clang takes the coroutine types from std::experimental (compat/coroutine.h), and says so.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
