// The connection string of an outside database file (exchange and summary files): the
// provider settings that the files' peers know (the data layer reads none of them), then
// the account, the file and its workgroup file, each value quoted when it needs to be.
//
// Pure function; thread-safe.
#pragma once

#include <string>

namespace tarvelin {

std::string OutsideFileConnectionString(const std::string& file, const std::string& workgroup,
                                        const std::string& account, const std::string& password);

}  // namespace tarvelin
