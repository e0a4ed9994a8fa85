# The picture layout: pure arithmetic.
add_executable(layout_tests ${CMAKE_CURRENT_LIST_DIR}/layout_test.cpp)
target_link_libraries(layout_tests PRIVATE saver_logic GTest::gtest GTest::gtest_main)
add_test(NAME layout_tests COMMAND layout_tests)
