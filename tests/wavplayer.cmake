# The WAV player: its decoder, its lookup of names and what it hands its output, headless;
# the real audio output with no sound server to talk to; and, labelled e2e, what the sound
# server's sink hears (PULSE_SERVER from the environment, skipped without it).
add_executable(wavplayer_tests ${CMAKE_CURRENT_LIST_DIR}/wavplayer_test.cpp)
target_link_libraries(wavplayer_tests PRIVATE saver_platform GTest::gtest)
add_test(NAME wavplayer_tests COMMAND wavplayer_tests --gtest_filter=-NoSoundServer.*:SoundServer.*)
add_test(NAME wavplayer_no_sound_server COMMAND wavplayer_tests --gtest_filter=NoSoundServer.*)
set_tests_properties(wavplayer_no_sound_server PROPERTIES
  ENVIRONMENT "PULSE_SERVER=unix:/nonexistent/tarnex-no-sound-server")
add_test(NAME wavplayer_e2e COMMAND wavplayer_tests --gtest_filter=SoundServer.*)
set_tests_properties(wavplayer_e2e PROPERTIES LABELS e2e RUN_SERIAL TRUE SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
