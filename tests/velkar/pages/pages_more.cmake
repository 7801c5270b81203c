# Tests of the pages listed in velkar/pages/pages_more.cmake.
list(APPEND VELKAR_PAGES_MORE_TESTS
  airserial_test.cpp
  flash_test.cpp
  vtb_test.cpp
  mqtt_test.cpp
  gprs_test.cpp
  label_test.cpp
  usbid_test.cpp
)
if(NOT WIN32)
  list(APPEND VELKAR_PAGES_MORE_TESTS mac_address_posix_test.cpp)
endif()
