// The SQL functions of the translated SQL, called with fuzzed arguments of every SQLite
// type: the first byte picks the function and its argument count; each argument is a
// type byte and a length-prefixed payload. Errors are Jet's texts; crashes and sanitizer
// reports are findings.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_database.h"

namespace {

// A function's name and the range of argument counts it is called with, both ends included.
struct Function {
    const char* name;
    int minArgs, maxArgs;
};

// Each entry is chosen by the first input byte modulo the entry count, 26.
constexpr Function kFunctions[] = {
    {"jet_cstr", 1, 1},  {"jet_clng", 1, 1},     {"jet_cint", 1, 1},    {"jet_val", 1, 1},
    {"jet_left", 2, 2},  {"jet_right", 2, 2},    {"jet_mid", 2, 3},     {"jet_len", 1, 1},
    {"jet_ucase", 1, 1}, {"jet_lcase", 1, 1},    {"jet_trim", 1, 1},    {"jet_ltrim", 1, 1},
    {"jet_rtrim", 1, 1}, {"jet_format", 1, 2},   {"jet_year", 1, 1},    {"jet_month", 1, 1},
    {"jet_day", 1, 1},   {"jet_datediff", 3, 3}, {"jet_dateadd", 3, 3}, {"jet_concat", 0, 4},
    {"jet_add", 2, 2},   {"jet_intdiv", 2, 2},   {"jet_mod", 2, 2},     {"jet_pow", 2, 2},
    {"jet_like", 2, 2},  {"jet_single", 1, 1},
};

// Consumes the input from the front; once the input is used up, Byte returns 0, so a short input
// still builds a whole call.
struct Reader {
    const uint8_t* data;
    size_t size;
    uint8_t Byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    // Reads a one-byte length prefix, so a payload is at most 255 bytes, clipped to what is left:
    // prefix 10 with 4 bytes left gives 4.
    std::string Bytes() {
        size_t n = Byte();
        if (n > size) n = size;
        std::string out(reinterpret_cast<const char*>(data), n);
        data += n;
        size -= n;
        return out;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in{data, size};
    const Function& f = kFunctions[in.Byte() % (sizeof kFunctions / sizeof kFunctions[0])];
    // For jet_mid (2 to 3 arguments), a second byte of 7 gives 2 + 7 % 2 = 3; with the input used
    // up it gives the minimum.
    const int args = f.minArgs + in.Byte() % (f.maxArgs - f.minArgs + 1);
    std::string sql = std::string("SELECT ") + f.name + "(";
    for (int i = 0; i < args; ++i) sql += i ? ", ?" : "?";
    sql += ")";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(fuzz::Database(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        return 0;
    for (int i = 1; i <= args; ++i) {
        // An exhausted input gives type 0 and an empty payload, so the argument is Null; types 4
        // and above give a blob.
        const uint8_t type = in.Byte();
        const std::string payload = in.Bytes();
        switch (type % 5) {
            case 0:
                sqlite3_bind_null(statement, i);
                break;
            case 1: {
                int64_t v = 0;
                // Copies at most 8 payload bytes; with fewer, the rest of v stays 0.
                std::memcpy(&v, payload.data(), std::min(payload.size(), sizeof v));
                sqlite3_bind_int64(statement, i, v);
                break;
            }
            case 2: {
                double v = 0;
                std::memcpy(&v, payload.data(), std::min(payload.size(), sizeof v));
                // Any bit pattern is allowed, so NaN and infinities reach the functions too.
                sqlite3_bind_double(statement, i, v);
                break;
            }
            case 3:
                // SQLITE_TRANSIENT makes SQLite copy the bytes, since payload is destroyed at the
                // end of this pass.
                sqlite3_bind_text(statement, i, payload.data(), static_cast<int>(payload.size()),
                                  SQLITE_TRANSIENT);
                break;
            default:
                sqlite3_bind_blob(statement, i, payload.data(), static_cast<int>(payload.size()),
                                  SQLITE_TRANSIENT);
        }
    }
    // An error the function raises only ends the stepping, since StepAndRollBack stops at the
    // first result other than a row.
    fuzz::StepAndRollBack(statement);
    sqlite3_finalize(statement);
    return 0;
}
