# End-to-end tests: the real executable on a real X display and sound server, driven by
# xdotool and XTest, listened to on the sound server's sink. They need the services of
# scripts/test-services.sh (DISPLAY, PULSE_SERVER) and skip without them. They share one
# screen, one pointer and one sink, so they run one at a time.
find_package(X11 REQUIRED)
if(NOT X11_Xfixes_FOUND OR NOT X11_XTest_FOUND)
  message(FATAL_ERROR "The end-to-end tests need the XFixes and XTest libraries (libxfixes-dev, libxtst-dev)")
endif()

set(TARNEX_E2E_DIR ${CMAKE_CURRENT_LIST_DIR}/e2e)
add_executable(e2e_cursorvisible ${TARNEX_E2E_DIR}/cursorvisible.cpp)
target_link_libraries(e2e_cursorvisible PRIVATE X11::X11 X11::Xfixes)
add_executable(e2e_mapwatch ${TARNEX_E2E_DIR}/mapwatch.cpp)
target_link_libraries(e2e_mapwatch PRIVATE X11::X11)
add_executable(e2e_inputstorm ${TARNEX_E2E_DIR}/inputstorm.cpp)
target_link_libraries(e2e_inputstorm PRIVATE X11::X11 X11::Xtst)
add_executable(e2e_tonescan ${TARNEX_E2E_DIR}/tonescan.cpp)
set(TARNEX_E2E_TOOLS e2e_cursorvisible e2e_mapwatch e2e_inputstorm e2e_tonescan)
foreach(tool IN LISTS TARNEX_E2E_TOOLS)
  string(REPLACE "e2e_" "" short ${tool})
  set_target_properties(${tool} PROPERTIES OUTPUT_NAME ${short} RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/e2e)
endforeach()

if(TARNEX_SANITIZE)
  set(TARNEX_E2E_SANITIZED 1)
else()
  set(TARNEX_E2E_SANITIZED 0)
endif()

foreach(script show_window refusals endings sounds signal lock_release storm setup)
  add_test(NAME e2e_${script}
           COMMAND bash ${TARNEX_E2E_DIR}/${script}.sh $<TARGET_FILE:saver> $<TARGET_FILE_DIR:e2e_cursorvisible>
                   ${TARNEX_E2E_SANITIZED})
  set_tests_properties(e2e_${script} PROPERTIES LABELS e2e RUN_SERIAL TRUE TIMEOUT 300 SKIP_RETURN_CODE 77)
endforeach()
