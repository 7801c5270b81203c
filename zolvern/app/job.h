#pragma once
// A job's way through the printer application: PAPPL's raster callbacks (a streamed PWG
// raster, and the pages PAPPL makes of other documents) and the spooled raster, each page
// through the filter's page engine and job steps, the bytes to the printer's device.

#include <pappl/pappl.h>

bool StartRasterJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device);
bool StartRasterPage(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device,
                     unsigned page);
bool WriteRasterLine(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device,
                     unsigned y, const unsigned char* line);
bool EndRasterPage(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device,
                   unsigned page);
bool EndRasterJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device);

// A PWG raster PAPPL spooled rather than streamed (it streams one only to an idle printer).
bool PrintRasterFile(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device);
// The same as a PAPPL document filter (pappl_mime_filter_cb_t), with the job's options.
bool PrintSpooledRaster(pappl_job_t* job, pappl_device_t* device, void* data);
