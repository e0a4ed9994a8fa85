# The setup dialog and the version box, headless. The test leaves frmSetup.png and
# frmVersion.png of both dialogs in its working folder for a person to look at.
add_executable(dialogs_tests ${CMAKE_CURRENT_LIST_DIR}/dialogs_test.cpp)
target_link_libraries(dialogs_tests PRIVATE saver_forms Qt6::Test GTest::gtest)
add_test(NAME dialogs_tests COMMAND dialogs_tests WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(dialogs_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
