#include "testing/file_bytes.h"

#include <fstream>
#include <sstream>

namespace test_support {

namespace {

std::string BytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

size_t CodesOnDisk(const std::string& path, std::string_view prefix, size_t digits) {
    const std::string bytes = BytesOf(path) + BytesOf(path + "-journal");
    const std::string_view all(bytes);
    size_t count = 0;
    for (size_t at = all.find(prefix); at != std::string_view::npos;
         at = all.find(prefix, at + 1)) {
        const std::string_view rest = all.substr(at + prefix.size(), digits);
        if (rest.size() == digits && rest.find_first_not_of("0123456789") == std::string_view::npos)
            ++count;
    }
    return count;
}

}  // namespace test_support
