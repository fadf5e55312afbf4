# Session scripts are files a user writes: the parser meets arbitrary text.
# The script sources are compiled in, as the launchers' library has them.
ts_fuzzer(script_parse_fuzz
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/script_parse_fuzz.cpp ${CMAKE_SOURCE_DIR}/platform/harness/script.cpp
          ${CMAKE_SOURCE_DIR}/platform/harness/input.cpp
  LIBS tsuser tsgdi tskernel)
