// The two language tables (Chinese, English) and the lookup every window and status line uses.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#ifdef _WIN32
// winnt.h defines LANG_CHINESE and LANG_ENGLISH as primary language ids (4 and 9). Take it in
// first and drop those macros, so that every later include leaves the table indexes intact.
#include <windows.h>
#undef LANG_CHINESE
#undef LANG_ENGLISH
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
