// net page through its real dialog: controls in, bytes at a loopback listener out.
#include <gtest/gtest.h>

#include "page_harness_win.h"
