ts_fuzzer(exif_orientation_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/exif_orientation_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/viewer/app/tesview/exif_orientation.cpp)
target_include_directories(exif_orientation_fuzz PRIVATE ${CMAKE_SOURCE_DIR})
