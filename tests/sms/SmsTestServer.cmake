# The sms tests run against a real MariaDB server that the test run starts
# (fixture setup) and stops (fixture cleanup) itself, on a free port of
# 127.0.0.1, with its data under the build folder. The tests take turns on it.
set(SMS_TEST_SERVER_DIR ${CMAKE_BINARY_DIR}/sms-test-server)
set(SMS_SERVER_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/sms/server/sms-server.sh)
add_test(NAME sms_server_start COMMAND ${SMS_SERVER_SCRIPT} start ${SMS_TEST_SERVER_DIR})
add_test(NAME sms_server_stop COMMAND ${SMS_SERVER_SCRIPT} stop ${SMS_TEST_SERVER_DIR})
set_tests_properties(sms_server_start PROPERTIES FIXTURES_SETUP sms_server LABELS sms TIMEOUT 120)
set_tests_properties(sms_server_stop PROPERTIES FIXTURES_CLEANUP sms_server LABELS sms TIMEOUT 120)

file(GLOB sms_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sms/test_*.cpp)
foreach(src IN LISTS sms_test_sources)
    get_filename_component(stem ${src} NAME_WE)
    set_tests_properties(sms_${stem} PROPERTIES FIXTURES_REQUIRED sms_server RESOURCE_LOCK sms_server)
    set_property(TEST sms_${stem} APPEND PROPERTY ENVIRONMENT ORVANE_SMS_TEST_SERVER=${SMS_TEST_SERVER_DIR})
endforeach()

# sms-server.sh for trying the program by hand: its demo account and its clean stop.
add_test(NAME sms_server_demo_account COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/sms/server/check-demo-account.sh)
set_tests_properties(sms_server_demo_account PROPERTIES LABELS sms TIMEOUT 120)
