# Settings pages built beside the core pages: wireless serial module, Flash UUID, VTB,
# MQTT, GPRS, Label and USB identity.
list(APPEND VELKAR_PAGES_MORE_SOURCES
  airserial.cpp
  flash.cpp
  vtb.cpp
  mqtt.cpp
  gprs.cpp
  label.cpp
  usbid.cpp
)
if(WIN32)
  list(APPEND VELKAR_PAGES_MORE_SOURCES mac_address_win.cpp)
  list(APPEND VELKAR_PAGES_MORE_LIBS netapi32)
else()
  list(APPEND VELKAR_PAGES_MORE_SOURCES mac_address_posix.cpp)
endif()
