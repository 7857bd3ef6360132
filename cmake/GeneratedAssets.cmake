# Asset generators run at build time. Each writes one part into
# ${EMBERWALK_GENERATED_ASSETS_DIR}/<part>/ with its own catalogue.json, which the game adds after
# assets/catalogue.json. A generator writes catalogue.json last, so an interrupted run is redone.
set(EMBERWALK_GENERATED_ASSETS_DIR ${CMAKE_BINARY_DIR}/generated-assets)

# Every part; the game and the tests that load generated assets depend on it.
add_custom_target(generated_assets)

# emberwalk_generated_assets(<part> TOOL <target> [ARGS ...] [DEPENDS <files> ...])
# runs `<tool> --out <dir> ARGS...` whenever the tool or one of the files changes.
function(emberwalk_generated_assets part)
  cmake_parse_arguments(ARG "" "TOOL" "ARGS;DEPENDS" ${ARGN})
  set(out ${EMBERWALK_GENERATED_ASSETS_DIR}/${part})
  add_custom_command(
    OUTPUT ${out}/catalogue.json
    COMMAND ${ARG_TOOL} --out ${out} ${ARG_ARGS}
    DEPENDS ${ARG_TOOL} ${ARG_DEPENDS}
    COMMENT "Generating the ${part} assets"
    VERBATIM)
  add_custom_target(generated_${part} DEPENDS ${out}/catalogue.json)
  add_dependencies(generated_assets generated_${part})
endfunction()
