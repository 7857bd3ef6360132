# clang-tidy over the sources a change touches (scripts/tidy), failing on any finding; the whole
# tree is `scripts/tidy --all`. It reads this build's compile_commands.json.
add_test(NAME tidy COMMAND ${PROJECT_SOURCE_DIR}/scripts/tidy -p ${CMAKE_BINARY_DIR})
set_tests_properties(tidy PROPERTIES LABELS tidy)
