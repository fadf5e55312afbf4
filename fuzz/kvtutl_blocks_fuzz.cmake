ts_fuzzer(kvtutl_blocks_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/kvtutl_blocks_fuzz.cpp LIBS kvtutlcore)
