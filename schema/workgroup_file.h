// Creating the workgroup file that a front end's connection strings name as
// "Jet OLEDB:System database": it holds the accounts the system itself opens files with
// (the settings' workgroup default account and export account) and the caller's own,
// typically the account the front end logs in with. Each account keeps only a salted
// password hash (see platform/ado/workgroup.h).
//
// Like the application database, the file is built in memory and appears at its path only
// when complete (see ado::NewDatabaseFile): an existing file is never overwritten, and a
// failure or a kill leaves nothing behind. Thread-safe: every call works on its own file.
#pragma once

#include <string>
#include <vector>

#include "platform/ado/workgroup.h"

namespace schema {

// Creates the workgroup file at `path` with the system's accounts and `accounts`. An
// account of `accounts` that repeats a system account's name and password is kept once;
// the same name with another password raises kProviderError, as does an existing file.
void CreateWorkgroupFile(const std::string& path,
                         const std::vector<ado::WorkgroupAccount>& accounts = {});

}  // namespace schema
