# The parameter-file rules are compiled in as they are in the editor's core
# library, so the fuzz build needs none of the editor program.
ts_fuzzer(adjust_files_fuzz
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/adjust_files_fuzz.cpp ${CMAKE_SOURCE_DIR}/editor/app/adjust_files.cpp
          ${CMAKE_SOURCE_DIR}/editor/app/tone_rules.cpp
  LIBS tskernel)
