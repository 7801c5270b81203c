#pragma once
// The job, document and page boundary steps: each logs its name, then sends its PPD
// command attribute and the option commands of its order range.

#include <cups/ppd.h>

#include <cstdio>

void StartJob(ppd_file_t* ppd, FILE* out = stdout);
void StartDoc(ppd_file_t* ppd, FILE* out = stdout);
void StartPage(ppd_file_t* ppd, FILE* out = stdout);
void EndPage(ppd_file_t* ppd, FILE* out = stdout);
void EndDoc(ppd_file_t* ppd, FILE* out = stdout);
void EndJob(ppd_file_t* ppd, FILE* out = stdout);
