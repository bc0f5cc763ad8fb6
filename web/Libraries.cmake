# The browser build's libraries, built by scripts/web into GLIMMER_WEB_PREFIX. Each is linked by
# the path of its archive: a plain -lSDL2_mixer would make emscripten reach for its own ports.
# The targets carry the names the native build gets from pkg-config, so the rest is shared.
set(GLIMMER_WEB_PREFIX "" CACHE PATH "Folder of the libraries built for the browser (scripts/web)")
if(NOT EXISTS "${GLIMMER_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "GLIMMER_WEB_PREFIX must name the libraries scripts/web builds (got '${GLIMMER_WEB_PREFIX}')")
endif()
set(web_include "${GLIMMER_WEB_PREFIX}/include")
function(glimmer_web_library target)
  add_library(${target} INTERFACE IMPORTED)
  set(archives)
  foreach(name IN LISTS ARGN)
    list(APPEND archives "${GLIMMER_WEB_PREFIX}/lib/lib${name}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${web_include};${web_include}/SDL2"
    INTERFACE_LINK_LIBRARIES "${archives}")
endfunction()
glimmer_web_library(PkgConfig::SDL2 SDL2)
glimmer_web_library(PkgConfig::SDL2_IMAGE SDL2_image SDL2)
glimmer_web_library(PkgConfig::SDL2_TTF SDL2_ttf freetype SDL2)
glimmer_web_library(PkgConfig::SDL2_MIXER SDL2_mixer SDL2)
# Header-only libraries: the prefix links just their folders, never all of the host's /usr/include.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include}")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include}")
add_library(Threads::Threads INTERFACE IMPORTED)  # one thread in the browser
# The code throws and catches (content checks, save files), which emscripten switches off by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
