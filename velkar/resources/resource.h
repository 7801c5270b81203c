// Every resource and control ID of velkar.exe. Used by velkar.rc, the dialog .rc files and
// the C++ alike: plain #defines only, the resource compiler reads nothing else.
#pragma once

#define IDI_VELKAR 1
#define IDC_STATIC_TEXT -1

// Dialogs
#define IDD_SETTINGS 101
#define IDD_BASIC 102
#define IDD_ETHERNET 103
#define IDD_WIFI 104
#define IDD_BLUETOOTH 105
#define IDD_BLACKMARK 106
#define IDD_DOWNLOAD 107
#define IDD_HARDWARE 108
#define IDD_PORT 109
#define IDD_AIRSERIAL 110
#define IDD_FLASH 111
#define IDD_VTB 112
#define IDD_MQTT 113
#define IDD_GPRS 114
#define IDD_LABEL 115
#define IDD_CUTTER 116
#define IDD_NET 117
#define IDD_USB 118
#define IDD_R917 121

// Port dialog (109)
#define IDC_PORT_DRIVER 1001
#define IDC_PORT_COM 1002
#define IDC_PORT_ETH 1003
#define IDC_PORT_USB 1004
#define IDC_PORT_LPT 1005
#define IDC_PORT_QUEUES 1006
#define IDC_PORT_COMNAMES 1007
#define IDC_PORT_USBNAMES 1008
#define IDC_PORT_LPTNAMES 1009
#define IDC_PORT_OK 1011
#define IDC_PORT_CHECK 1012
#define IDC_PORT_ADDRESS 1013
#define IDC_PORT_BAUD 1015
#define IDC_PORT_PARITY 1017
#define IDC_PORT_TCPPORT 1018
#define IDC_PORT_HINT 1020
#define IDC_PORT_SEARCH 1062
#define IDC_PORT_GROUP 1063
#define IDC_PORT_VERSION 1114

// Settings window (101); the status line shares its ID with the port dialog's.
#define IDC_SETTINGS_TAB 1010
#define IDC_STATUS_LINE 1019

// Basic page (102)
#define IDC_BASIC_CODEPAGE_LABEL 1021
#define IDC_BASIC_CODEPAGE 1068
#define IDC_BASIC_BAUD_LABEL 1103
#define IDC_BASIC_BAUD 1070
#define IDC_BASIC_PARITY_LABEL 1104
#define IDC_BASIC_PARITY 1072
#define IDC_BASIC_FONT_LABEL 1105
#define IDC_BASIC_FONT 1075
#define IDC_BASIC_DENSITY_LABEL 1106
#define IDC_BASIC_DENSITY 1076
#define IDC_BASIC_CHARS_LABEL 1107
#define IDC_BASIC_CHARS 1077
#define IDC_BASIC_REPRINT 1078
#define IDC_BASIC_BUZZER 1079
#define IDC_BASIC_DRAWER 1080
#define IDC_BASIC_CUTTER 1081
#define IDC_BASIC_SET 1082

// Ethernet page (103)
#define IDC_ETHERNET_ADDRESS 1083
#define IDC_ETHERNET_PORT 1084
#define IDC_ETHERNET_SET_ADDRESS 1090
#define IDC_ETHERNET_MAC1 1043
#define IDC_ETHERNET_MAC2 1085
#define IDC_ETHERNET_MAC3 1086
#define IDC_ETHERNET_MAC4 1087
#define IDC_ETHERNET_MAC5 1088
#define IDC_ETHERNET_MAC6 1073
#define IDC_ETHERNET_SET_MAC 1091
#define IDC_ETHERNET_SPEED 1089
#define IDC_ETHERNET_SET_SPEED 1092

// Wi-Fi page (104)

// Network-interface page (117)
#define IDC_NET_TYPE_LABEL 1225
#define IDC_NET_TYPE 1093
#define IDC_NET_FIXED 1226
#define IDC_NET_ADDRESS 1227
#define IDC_NET_MASK 1228
#define IDC_NET_GATEWAY 1229
#define IDC_NET_MAIN_DNS 1230
#define IDC_NET_SECOND_DNS 1231
#define IDC_NET_SET_INTERFACE 1232
#define IDC_NET_NAME_LABEL 1235
#define IDC_NET_NAME 1234
#define IDC_NET_SET_NAME 1233

// Bluetooth page (105)

// Black-mark page (106)

// Download page (107)

// Hardware page (108)

// Pages of the next release (110-116, 118, 121)

