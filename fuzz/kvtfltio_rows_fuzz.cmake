ts_fuzzer(kvtfltio_rows_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/kvtfltio_rows_fuzz.cpp LIBS kvtfltiocore)
