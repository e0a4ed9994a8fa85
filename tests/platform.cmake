# The platform layer, headless.
add_executable(platform_tests ${CMAKE_CURRENT_LIST_DIR}/platform_test.cpp)
target_link_libraries(platform_tests PRIVATE saver_platform GTest::gtest)
add_test(NAME platform_tests COMMAND platform_tests)
set_tests_properties(platform_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
