# The dialogs' artwork and the version block, read back from the embedded bytes.
add_executable(assets_dialog_tests ${CMAKE_CURRENT_LIST_DIR}/assets_dialog_test.cpp)
target_link_libraries(assets_dialog_tests PRIVATE saver_assets Qt6::Gui GTest::gtest GTest::gtest_main)
add_test(NAME assets_dialog_tests COMMAND assets_dialog_tests)

# The version block as it stands in the built executable.
add_executable(assets_version_exe_tests ${CMAKE_CURRENT_LIST_DIR}/assets_version_exe_test.cpp)
target_link_libraries(assets_version_exe_tests PRIVATE saver_assets GTest::gtest GTest::gtest_main)
add_dependencies(assets_version_exe_tests saver)
add_test(NAME assets_version_exe_tests COMMAND assets_version_exe_tests)
set_tests_properties(assets_version_exe_tests PROPERTIES ENVIRONMENT "TARNEX_SAVER_EXE=$<TARGET_FILE:saver>")
