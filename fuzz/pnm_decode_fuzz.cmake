ts_fuzzer(pnm_decode_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pnm_decode_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/tools/tesconv/pnm_decode.cpp ${CMAKE_SOURCE_DIR}/tools/tesconv/row_order.cpp
  LIBS tsdeccommon)
