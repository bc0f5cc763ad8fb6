# Links the game for the browser: glimmerloom.js, .wasm and .data (the content and the fonts),
# which scripts/web puts beside the page's files in build/web/.
set(web_dir "${CMAKE_CURRENT_SOURCE_DIR}/web")
set(font_dir /usr/share/fonts/truetype/dejavu)
# scripts/web cuts the fonts to the characters the game draws; they keep the path the game opens.
set(GLIMMER_WEB_FONT_DIR "${font_dir}" CACHE PATH "Folder of the DejaVu fonts the page carries")
# CMake mangles a '$' on the command line, so the JavaScript helpers go through a response file.
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/web-link.rsp"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")
target_link_options(glimmerloom PRIVATE
  "@${CMAKE_CURRENT_BINARY_DIR}/web-link.rsp"
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sDYNAMIC_EXECUTION=0
  -sEXPORTED_FUNCTIONS=_main,_glimmer_state_json,_glimmer_page_leaving,_glimmer_page_sideways,_glimmer_back
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2 -lidbfs.js
  "--js-library=${web_dir}/library.js"
  "--pre-js=${web_dir}/pre.js"
  "--preload-file=${CMAKE_CURRENT_SOURCE_DIR}/assets@/assets"
  "--preload-file=${GLIMMER_WEB_FONT_DIR}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf"
  "--preload-file=${GLIMMER_WEB_FONT_DIR}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf")
set_property(TARGET glimmerloom APPEND PROPERTY LINK_DEPENDS "${web_dir}/pre.js" "${web_dir}/library.js"
  "${GLIMMER_WEB_FONT_DIR}/DejaVuSans.ttf" "${GLIMMER_WEB_FONT_DIR}/DejaVuSans-Bold.ttf")
