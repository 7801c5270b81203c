// The two language tables (Chinese, English) and the lookup every window and status line uses.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// Windows code takes its headers from velkar/shell/windows_headers_win.h, which drops winnt.h's
// macros of the same names.
#if defined(LANG_CHINESE) || defined(LANG_ENGLISH)
#error "include velkar/shell/windows_headers_win.h instead of <windows.h>"
#endif

enum : int32_t { LANG_CHINESE = 0, LANG_ENGLISH = 1 };

struct LangEntry {
    const char16_t* key;  // null in an empty slot
    const char16_t* text;
};

constexpr size_t kLangTableSlots = 1000;
constexpr size_t kLangUsedSlots = 208;

// Set once at start-up, before any window exists; values other than 0 and 1 fall back to English.
extern int32_t CurrentLanguage;

// The table CurrentLanguage selects (1000 slots).
const LangEntry* CurrentLangTable();
const LangEntry* LangTableFor(int32_t language);

// Text of the first slot whose key equals `key` exactly (case-sensitive); nullptr when none does.
const char16_t* GetLangText(std::u16string_view key);
