// Forwarding header until the status library moves into this folder; replace it then.
#pragma once
#include "velkar/jobs/status_line.h"
