ts_fuzzer(gdi_dib_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gdi_dib_fuzz.cpp LIBS tsgdi tskernel)
