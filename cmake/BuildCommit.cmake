# Writes the build's commit into a source file, run at every build so the program names the
# commit it was built from without a new configure. The file is rewritten only when the commit
# changes, so an unchanged tree rebuilds nothing.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -P BuildCommit.cmake
execute_process(COMMAND git -C "${SOURCE_DIR}" describe --always --dirty --tags
  OUTPUT_VARIABLE commit ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed OR commit STREQUAL "")
  set(commit "unknown")
endif()
set(text "#include \"app/BuildInfo.h\"\n\nnamespace sp {\n\nstd::string_view BuildInfo::Commit() { return \"${commit}\"; }\n\n}  // namespace sp\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
