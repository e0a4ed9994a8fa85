# The show form, headless.
add_executable(saver_tests ${CMAKE_CURRENT_LIST_DIR}/saver_test.cpp)
target_link_libraries(saver_tests PRIVATE saver_forms Qt6::Test GTest::gtest)
add_test(NAME saver_tests COMMAND saver_tests)
set_tests_properties(saver_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
