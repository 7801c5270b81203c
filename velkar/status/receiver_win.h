// Forwarding header until the status library moves into this folder; replace it then.
#pragma once
#include "velkar/jobs/receiver_win.h"
