// The program's version, shown in the port dialog and carried by the version resource.
// Plain #defines: the resource compiler reads this file too.
#pragma once

#define VELKAR_VERSION_MAJOR 2
#define VELKAR_VERSION_MINOR 1
#define VELKAR_VERSION_PATCH 3
#define VELKAR_VERSION_BUILD 20210331
#define VELKAR_VERSION_TEXT "V2.1.3.20210331"
#define VELKAR_VERSION_WIDE L"V2.1.3.20210331"
#define VELKAR_VERSION_DOTTED "2.1.3.20210331"
