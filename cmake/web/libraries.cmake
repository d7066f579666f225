# The libraries of the browser build, as the targets the desktop build finds through pkg-config
# and CMake packages. They come from TESSILO_WEB_PREFIX, where scripts/web.sh installs the
# libraries it compiles from Debian's source packages (cmake/web/deps); OpenAL and the browser's
# file systems come with emscripten.
set(TESSILO_WEB_PREFIX "" CACHE PATH "where the browser build's libraries are installed")
if(NOT EXISTS "${TESSILO_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "TESSILO_WEB_PREFIX has no libSDL2.a: '${TESSILO_WEB_PREFIX}'")
endif()

function(tessilo_web_target name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(ARGN)
    set_target_properties(${name} PROPERTIES ${ARGN})
  endif()
endfunction()

set(lib "${TESSILO_WEB_PREFIX}/lib")
tessilo_web_target(box2d::box2d INTERFACE_INCLUDE_DIRECTORIES "${TESSILO_WEB_PREFIX}/include"
                   INTERFACE_LINK_LIBRARIES "${lib}/libbox2d.a")
tessilo_web_target(Threads::Threads)
# nlohmann-json is headers only; the folder holds just them, not the desktop's other headers.
tessilo_web_target(nlohmann_json::nlohmann_json
                   INTERFACE_INCLUDE_DIRECTORIES "${TESSILO_WEB_PREFIX}/json")
# The browser's own requests serve the network client (no IndexedDB cache of their answers).
tessilo_web_target(PkgConfig::PLATFORMLIBS)
set_property(TARGET PkgConfig::PLATFORMLIBS PROPERTY INTERFACE_LINK_OPTIONS -lopenal -sFETCH=1
             -sFETCH_SUPPORT_INDEXEDDB=0)
tessilo_web_target(PkgConfig::SDLLIBS
  INTERFACE_INCLUDE_DIRECTORIES "${TESSILO_WEB_PREFIX}/include/SDL2")
set_property(TARGET PkgConfig::SDLLIBS PROPERTY INTERFACE_LINK_LIBRARIES "${lib}/libSDL2_ttf.a"
             "${lib}/libSDL2_image.a" "${lib}/libfreetype.a" "${lib}/libSDL2.a")
set_property(TARGET PkgConfig::SDLLIBS PROPERTY INTERFACE_LINK_OPTIONS -sMAX_WEBGL_VERSION=2 -lGL)
