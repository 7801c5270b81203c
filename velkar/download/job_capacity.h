// Largest byte count one write job carries; every download command must fit in it whole.
#pragma once
#include <cstddef>

constexpr size_t kDownloadJobCapacity = 1048576;
