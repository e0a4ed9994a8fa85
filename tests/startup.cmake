# The start-up module against fakes of the platform.
add_executable(startup_tests ${CMAKE_CURRENT_LIST_DIR}/module_test.cpp)
target_link_libraries(startup_tests PRIVATE saver_logic GTest::gtest GTest::gtest_main)
add_test(NAME startup_tests COMMAND startup_tests)
