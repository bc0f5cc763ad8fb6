# Links the game for the browser: glimmerloom.js, .wasm and .data (the content and the font),
# which scripts/web puts beside web/index.html in build/web/.
set(web_dir "${CMAKE_CURRENT_SOURCE_DIR}/web")
set(font_dir /usr/share/fonts/truetype/dejavu)
# CMake mangles a '$' on the command line, so the JavaScript helpers go through a response file.
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/web-link.rsp"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")
target_link_options(glimmerloom PRIVATE
  "@${CMAKE_CURRENT_BINARY_DIR}/web-link.rsp"
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXPORTED_FUNCTIONS=_main,_glimmer_state_json,_glimmer_back -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2 -lidbfs.js
  "--pre-js=${web_dir}/pre.js"
  "--preload-file=${CMAKE_CURRENT_SOURCE_DIR}/assets@/assets"
  "--preload-file=${font_dir}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf"
  "--preload-file=${font_dir}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf")
set_property(TARGET glimmerloom APPEND PROPERTY LINK_DEPENDS "${web_dir}/pre.js")
