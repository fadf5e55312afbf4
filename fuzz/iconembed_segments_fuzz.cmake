ts_fuzzer(iconembed_segments_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/iconembed_segments_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/viewer/tools/iconembed/jpeg_segments.cpp)
target_include_directories(iconembed_segments_fuzz PRIVATE ${CMAKE_SOURCE_DIR})
