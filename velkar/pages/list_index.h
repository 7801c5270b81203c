// Reading a page's list selection as an index into one of its tables.
#pragma once

// Anything outside 0..count-1 (no selection) takes `fallback`, so a lookup never leaves
// the table.
inline int ListIndex(int index, int count, int fallback) {
    return index >= 0 && index < count ? index : fallback;
}
