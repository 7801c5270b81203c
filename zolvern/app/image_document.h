#pragma once
// PNG and JPEG documents, read by the application rather than by PAPPL's own image filters
// (whose PNG reader never returns from a PNG cut short): a document that cannot be read
// fails its job at once with document-format-error, a cancelled job stops between rows, and
// the picture goes to PAPPL's image placement as 8-bit gray.

#include <pappl/pappl.h>

// PAPPL document filters (pappl_mime_filter_cb_t) for image/png and image/jpeg.
bool PrintPngDocument(pappl_job_t* job, pappl_device_t* device, void* data);
bool PrintJpegDocument(pappl_job_t* job, pappl_device_t* device, void* data);
