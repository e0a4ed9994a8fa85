# The show's timer chain on a virtual clock, against a stage that records what it is told.
add_executable(sequencer_tests ${CMAKE_CURRENT_LIST_DIR}/sequencer_test.cpp)
target_link_libraries(sequencer_tests PRIVATE saver_logic GTest::gtest GTest::gtest_main)
add_test(NAME sequencer_tests COMMAND sequencer_tests)
