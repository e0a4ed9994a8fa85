# The show's pictures and the program's icon: read back from the embedded bytes, and made anew
# by the generator's own sources to show that every run gives the same bytes.
file(GLOB TARNEX_SHOWART_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/gen/showart*.cpp)
add_executable(assets_show_tests ${CMAKE_CURRENT_LIST_DIR}/assets_show_test.cpp ${TARNEX_SHOWART_SOURCES}
                                 ${CMAKE_SOURCE_DIR}/assets/gen/writers.cpp)
target_link_libraries(assets_show_tests PRIVATE saver_assets GTest::gtest GTest::gtest_main)
add_test(NAME assets_show_tests COMMAND assets_show_tests)
