#pragma once
// A job's IPP attributes onto the printer's PPD: the vendor attributes (one per PPD option),
// print-darkness and print-speed (the nearest density and speed choices) and media-tracking
// (the PPD's paper type), marked as the filter marks a job's options.

#include <cups/cups.h>
#include <pappl/pappl.h>

#include <string>
#include <vector>

#include "zolvern/app/driver.h"
#include "zolvern/app/model.h"

// Marks the job's options on the printer's PPD; the values the PPD does not offer are logged.
void MarkJob(pappl_job_t* job, PrinterModel* m, const pappl_pr_options_t* options);

// The PPD options a job's vendor attribute values mark: "Keyword=Choice" pairs for the
// values that name a choice of their option; others are left out (the PPD default holds, as
// the filter keeps it for an option value its PPD does not offer) and, when `refused` is
// given, named there as "name=value".
int VendorValuesToPpdOptions(const ModelDescription& model, int num_values, cups_option_t* values,
                             cups_option_t** ppd_options,
                             std::vector<std::string>* refused = nullptr);

// PAPPL's media-tracking bits for the model's paper types (its default alone when its PPD
// has no paper-type option), and the bit of one of them.
pappl_media_tracking_t TrackingSupported(const ModelDescription& model);
pappl_media_tracking_t TrackingOf(const ModelTracking& tracking);
