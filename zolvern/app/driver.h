#pragma once
// The PAPPL drivers: one per installed PPD, each printer keeping its PPD open for its jobs.

#include <cups/ppd.h>
#include <pappl/pappl.h>

#include <deque>
#include <string>
#include <vector>

#include "zolvern/app/model.h"

// The PPDs' directory: ZOLVERN_PPD_DIR when set (the tests point it at the build's PPDs),
// otherwise where the filter's package installs them.
std::string PpdDirectory();

// One driver per PPD in the directory, named for its file ("zolvern-80mm-receipt").
struct DriverList {
    std::vector<std::string> names;
    std::vector<std::string> descriptions;
    std::vector<pappl_pr_driver_t> drivers;  // points into names and descriptions
};
void ListDrivers(const std::string& directory, DriverList* list);

// papplMainloop's driver callback: the driver data and vendor attributes from the PPD.
bool DriverCallback(pappl_system_t* system, const char* driver_name, const char* device_uri,
                    const char* device_id, pappl_pr_driver_data_t* data, ipp_t** attributes,
                    void* context);

// What a printer keeps for its jobs: its PPD (marked afresh for each job; PAPPL runs one job
// at a time per printer) and the texts its driver data points at.
struct PrinterModel {
    ppd_file_t* ppd = nullptr;
    ModelDescription model;
    std::deque<std::string> texts;  // a deque keeps its elements in place as it grows
};

PrinterModel* ModelOf(pappl_printer_t* printer);

// The application's document filters to the drivers' own format, added before the system
// runs: PNG, JPEG and spooled PWG raster documents come to them rather than to PAPPL's own.
void AddDocumentFilters(pappl_system_t* system);
