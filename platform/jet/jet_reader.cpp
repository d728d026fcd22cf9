/*
 * Reads the user tables of a Jet file through mdbtools and passes each table's columns and rows to
 * a TableSink. ReadHandle takes ownership of the handle, picks the code page, reads the catalog
 * and gathers the wanted user tables before any table is read. TableReader then reads one table at
 * a time: it declares SQLite-style column types, cracks each row into fields, checks that every
 * field lies inside the page and turns it into a CellValue. Text is decoded from UTF-16LE or from
 * the code page, and memo and OLE values may be followed across pages.
 */
#include "platform/jet/jet_reader.h"

// mdbtools.h opens an extern "C" block before it includes glib, whose C++ parts must
// come first.
#include <glib.h>
#include <mdbtools.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "platform/automation/ascii_case.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/code_page.h"
#include "platform/automation/settings.h"
#include "platform/automation/strings.h"

namespace jet {

namespace {

using automation::RaiseError;
namespace aerr = automation::errors;

// Masks the row start to its low 13 bits, 0 to 8191; the value bounds check in Read works on the
// masked offset.
constexpr int kOffsetMask = 0x1fff;
// A long value's header is 12 bytes, with inline data following it directly.
constexpr size_t kLongValueHeader = 12;  // length and flags, page and row, unused
// Bit 31 of the long value header means the data follows the header inline, and bit 30 means it
// lies in one row on another page. When neither is set among the top four bits, the data is a
// chain of pages.
constexpr uint32_t kInlineValue = 0x80000000u;
constexpr uint32_t kSinglePageValue = 0x40000000u;
// A catalog entry with any of these bits set is skipped in ReadHandle.
constexpr uint32_t kUserTableFlags = 0x80000002u;  // system and hidden objects

// Lets unique_ptr free the handle and table definitions on every exit path, including a raise in
// the middle of reading.
struct HandleCloser {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct TableFreer {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
using HandlePtr = std::unique_ptr<MdbHandle, HandleCloser>;
using TablePtr = std::unique_ptr<MdbTableDef, TableFreer>;

[[noreturn]] void RaiseUnreadable(std::string_view what) {
    RaiseError(aerr::kProviderError, "The Jet file cannot be read: " + std::string(what) + ".");
}

// Assembled byte by byte, so the result does not depend on the host's byte order or on alignment.
uint32_t Le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint64_t Le64(const unsigned char* p) {
    return static_cast<uint64_t>(Le32(p)) | static_cast<uint64_t>(Le32(p + 4)) << 32;
}
// The bits are copied with memcpy rather than cast, so reinterpreting them as a double is well
// defined.
double LeDouble(const unsigned char* p) {
    uint64_t bits = Le64(p);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// UTF-16LE code units to UTF-8; a lone surrogate becomes U+FFFD.
void AppendUtf16(std::string& out, const std::vector<uint16_t>& units) {
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t u = units[i];
        // A high surrogate followed by a low one forms one code point. D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            automation::AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            automation::AppendUtf8(out, 0xFFFD);
        } else {
            automation::AppendUtf8(out, u);
        }
    }
}

// Jet 4 text: UTF-16LE, or, after the marker FF FE, "compressed": runs of one byte per
// character (U+0000..U+00FF) and of two, a zero byte switching between them.
std::string Jet4Text(const unsigned char* p, size_t n) {
    std::vector<uint16_t> units;
    // Example: FF FE 41 42 00 43 00 yields 'A' and 'B' one byte each, the zero switches to
    // two-byte mode, and 43 00 yields 'C'.
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        bool compressed = true;
        size_t i = 2;
        while (i < n) {
            if (p[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                units.push_back(p[i]);
                ++i;
            } else {
                // An odd last byte in two-byte mode cannot form a unit and is dropped.
                if (i + 1 >= n) break;
                units.push_back(static_cast<uint16_t>(p[i] | p[i + 1] << 8));
                i += 2;
            }
        }
    } else {
        units.reserve(n / 2);
        // Without the marker, the text is plain UTF-16LE, and an odd trailing byte is ignored.
        for (size_t i = 0; i + 1 < n; i += 2)
            units.push_back(static_cast<uint16_t>(p[i] | p[i + 1] << 8));
    }
    std::string out;
    out.reserve(units.size());
    AppendUtf16(out, units);
    return out;
}

class TableReader {
  public:
    TableReader(MdbHandle* mdb, bool jet4, const std::string& codePage)
        : mdb_(mdb), jet4_(jet4), codePage_(codePage) {}

    // Reads one catalog entry's table: the columns are sent once through BeginTable, then one Row
    // call per row, then EndTable. Any unreadable part raises through RaiseUnreadable.
    void Read(MdbCatalogEntry* entry, TableSink& sink) {
        TablePtr table(mdb_read_table(entry));
        if (!table) RaiseUnreadable("the table '" + std::string(entry->object_name) + "'");
        if (!mdb_read_columns(table.get()) || !table->columns ||
            table->columns->len != table->num_cols)
            RaiseUnreadable("the columns of '" + std::string(entry->object_name) + "'");
        const unsigned numCols = table->num_cols;
        std::vector<ColumnInfo> columns;
        // columns_ is refilled for each table, because Value looks up the column by the field's
        // column number within the current table.
        columns_.clear();
        for (unsigned i = 0; i < numCols; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
            columns_.push_back(col);
            columns.push_back({col->name, DeclaredType(*col)});
        }
        sink.BeginTable(entry->object_name, columns);
        mdb_rewind_table(table.get());
        // fields has room for one entry beyond the column count.
        std::vector<MdbField> fields(numCols + 1);
        std::vector<CellValue> values(numCols);
        const int pageSize = static_cast<int>(mdb_->fmt->pg_size);
        while (mdb_fetch_row(table.get())) {
            int start = 0;
            size_t size = 0;
            // cur_row counts the rows fetched so far, so the row just fetched is cur_row - 1; a
            // count of 0 leaves no row to locate.
            if (table->cur_row == 0 ||
                mdb_find_row(mdb_, static_cast<int>(table->cur_row) - 1, &start, &size) != 0)
                RaiseUnreadable("a row of '" + std::string(entry->object_name) + "'");
            start &= kOffsetMask;
            int count = mdb_crack_row(table.get(), start, size, fields.data());
            if (count < 0) RaiseUnreadable("a row of '" + std::string(entry->object_name) + "'");
            // Every cell is reset, so a column that has no field in this row gives an empty
            // CellValue instead of the previous row's value.
            for (CellValue& v : values) v = CellValue{};
            for (unsigned i = 0; i < numCols && i < static_cast<unsigned>(count); ++i) {
                const MdbField& f = fields[i];
                // Fields whose column number is outside the table's columns are ignored.
                if (f.colnum < 0 || static_cast<unsigned>(f.colnum) >= numCols) continue;
                MdbColumn* col = columns_[static_cast<size_t>(f.colnum)];
                // The test is written as start > pageSize - siz so that start + siz cannot
                // overflow. Yes/No fields are exempt because their value is only the null bit and
                // no bytes are read.
                if (col->col_type != MDB_BOOL && !f.is_null &&
                    (f.start < 0 || f.siz < 0 || f.start > pageSize - f.siz))
                    RaiseUnreadable("a value of '" + std::string(entry->object_name) + "'");
                values[static_cast<size_t>(f.colnum)] = Value(*col, f);
            }
            sink.Row(values);
        }
        sink.EndTable();
    }

  private:
    // Example for Jet 4 text: a col_size of 100 bytes gives TEXT(50), since each character takes
    // two bytes; a size of 0 gives TEXT(255).
    std::string DeclaredType(const MdbColumn& col) const {
        switch (col.col_type) {
            case MDB_BOOL:
                return "YESNO";
            case MDB_BYTE:
                return "BYTE";
            case MDB_INT:
                return "SHORT";
            case MDB_LONGINT:
            case MDB_COMPLEX:
                return "LONG";
            case MDB_MONEY:
                return "CURRENCY";
            case MDB_FLOAT:
            case MDB_DOUBLE:
            case MDB_NUMERIC:
                return "DOUBLE";
            case MDB_DATETIME:
                return "DATETIME";
            case MDB_TEXT: {
                int chars = jet4_ ? col.col_size / 2 : col.col_size;
                return "TEXT(" + std::to_string(chars > 0 ? chars : 255) + ") COLLATE NOCASE";
            }
            case MDB_MEMO:
                return "LONGTEXT COLLATE NOCASE";
            case MDB_REPID:
                return "TEXT(38) COLLATE NOCASE";
            default:
                return "BLOB";  // binary and OLE objects
        }
    }

    // Jet 4 text is decoded as UTF-16LE, possibly compressed; older files are decoded from
    // codePage_.
    std::string Text(const unsigned char* p, size_t n) const {
        if (jet4_) return Jet4Text(p, n);
        return automation::FromCodePage(std::string_view(reinterpret_cast<const char*>(p), n),
                                        codePage_);
    }

    // The whole of a memo or OLE value whose 12-byte header is at `p`, `n` bytes with
    // any inline data.
    std::string LongValue(const unsigned char* p, size_t n) {
        if (n < kLongValueHeader) return {};
        uint32_t header = Le32(p);
        // The low 30 bits hold the value's full length and the top two hold the storage kind.
        uint32_t length = header & 0x3FFFFFFFu;
        if (header & kInlineValue) {
            return std::string(reinterpret_cast<const char*>(p + kLongValueHeader),
                               n - kLongValueHeader);
        }
        int pageRow = static_cast<int>(Le32(p + 4));
        std::string out;
        if (header & kSinglePageValue) {
            void* buf = nullptr;
            int off = 0;
            size_t len = 0;
            if (mdb_find_pg_row(mdb_, pageRow, &buf, &off, &len) != 0) RaiseUnreadable("a memo");
            out.assign(static_cast<const char*>(buf) + off, len);
        } else if ((header & 0xF0000000u) == 0) {
            // A chain of pages, each row starting with the next page and row. The chain
            // cannot be longer than the file has pages.
            size_t guard = 0;
            while (pageRow != 0) {
                void* buf = nullptr;
                int off = 0;
                size_t len = 0;
                // The guard stops after 4194304 pages, so a chain that loops back on itself cannot
                // run forever. A row shorter than its 4-byte link raises.
                if (++guard > (1u << 22) || mdb_find_pg_row(mdb_, pageRow, &buf, &off, &len) != 0 ||
                    len < 4)
                    RaiseUnreadable("a memo");
                const auto* row = static_cast<const unsigned char*>(buf) + off;
                out.append(reinterpret_cast<const char*>(row + 4), len - 4);
                if (out.size() >= length) break;  // the length the value gives is all of it
                pageRow = static_cast<int>(Le32(row));
            }
        } else {
            RaiseUnreadable("a memo of an unknown kind");
        }
        // Data past the declared length, such as the rest of a chain's last row, is cut off.
        if (out.size() > length) out.resize(length);
        return out;
    }

    CellValue Value(const MdbColumn& col, const MdbField& f) {
        CellValue v;
        if (col.col_type == MDB_BOOL) {
            // A Yes/No value is its null bit: set means Yes.
            v.kind = CellValue::Kind::Integer;
            // Yes is stored as -1 and No as 0.
            v.integer = f.is_null ? 0 : -1;
            return v;
        }
        if (f.is_null) return v;
        // The field's bytes are read from the page buffer at the offset that Read has already
        // checked against the page size.
        const unsigned char* p = mdb_->pg_buf + f.start;
        const size_t n = static_cast<size_t>(f.siz);
        auto need = [&](size_t bytes) {
            if (n < bytes) RaiseUnreadable("a value shorter than its type");
        };
        switch (col.col_type) {
            case MDB_BYTE:
                need(1);
                v.kind = CellValue::Kind::Integer;
                v.integer = p[0];
                break;
            case MDB_INT:
                need(2);
                v.kind = CellValue::Kind::Integer;
                v.integer = static_cast<int16_t>(p[0] | p[1] << 8);
                break;
            case MDB_LONGINT:
            case MDB_COMPLEX:
                need(4);
                v.kind = CellValue::Kind::Integer;
                v.integer = static_cast<int32_t>(Le32(p));
                break;
            case MDB_MONEY:
                need(8);
                v.kind = CellValue::Kind::Integer;
                // The raw 64-bit value is stored as an integer with no scaling applied here.
                v.integer = static_cast<int64_t>(Le64(p));
                break;
            case MDB_FLOAT: {
                need(4);
                uint32_t bits = Le32(p);
                float value;
                std::memcpy(&value, &bits, sizeof value);
                v.kind = CellValue::Kind::Real;
                v.real = value;
                break;
            }
            case MDB_DOUBLE:
            case MDB_DATETIME:
                need(8);
                v.kind = CellValue::Kind::Real;
                v.real = LeDouble(p);
                break;
            case MDB_NUMERIC: {
                // A sign byte, then a 96-bit magnitude in 32-bit little-endian words,
                // the most significant word first; the column's scale places the point.
                need(17);
                double magnitude = 0;
                for (int w = 0; w < 4; ++w)
                    magnitude = magnitude * 4294967296.0 + Le32(p + 1 + 4 * w);
                v.kind = CellValue::Kind::Real;
                v.real = (p[0] & 0x80 ? -magnitude : magnitude) / std::pow(10.0, col.col_scale);
                break;
            }
            case MDB_TEXT:
                v.kind = CellValue::Kind::Text;
                v.bytes = Text(p, n);
                break;
            case MDB_MEMO: {
                std::string raw = LongValue(p, n);
                v.kind = CellValue::Kind::Text;
                v.bytes = Text(reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
                break;
            }
            case MDB_OLE:
                v.kind = CellValue::Kind::Blob;
                v.bytes = LongValue(p, n);
                break;
            case MDB_REPID: {
                need(16);
                // The library formats the 16 bytes at f.start as text, and the string it returns
                // is freed with g_free; a null result becomes an empty string.
                char* text = mdb_uuid_to_string(mdb_->pg_buf, f.start);
                v.kind = CellValue::Kind::Text;
                v.bytes = text ? text : "";
                g_free(text);
                break;
            }
            default:
                v.kind = CellValue::Kind::Blob;
                v.bytes.assign(reinterpret_cast<const char*>(p), n);
                break;
        }
        return v;
    }

    MdbHandle* mdb_;
    bool jet4_;
    // A reference only: the string must outlive the reader, as ReadHandle's local codePage does.
    const std::string& codePage_;
    std::vector<MdbColumn*> columns_;
};

bool Wanted(const ReadOptions& options, const char* name) {
    // An empty list wants every table; otherwise names match ignoring ASCII case, so "Orders"
    // matches "ORDERS".
    if (options.tables.empty()) return true;
    for (const std::string& t : options.tables) {
        if (automation::EqualsAsciiNoCase(t, name)) return true;
    }
    return false;
}

void ReadHandle(MdbHandle* raw, const ReadOptions& options, TableSink& sink) {
    // The handle is owned from here on, so every raise below closes it; a null handle is refused
    // first.
    HandlePtr mdb(raw);
    if (!mdb) RaiseUnreadable("it is no Jet database");
    const std::string codePage =
        options.codePage.empty() ? automation::Settings::Get().CodePage() : options.codePage;
    // Every version except Jet 3 is read as Jet 4, with two-byte text.
    const bool jet4 = mdb->f->jet_version != MDB_VER_JET3;
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE)) RaiseUnreadable("its catalog");
    // The catalog's entries first: reading a table may not touch the list.
    std::vector<MdbCatalogEntry*> entries;
    // Bounded by both the count and the array's length, so a count larger than the array cannot
    // index past it.
    for (unsigned i = 0; i < mdb->num_catalog && i < mdb->catalog->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE) continue;
        if (static_cast<uint32_t>(entry->flags) & kUserTableFlags) continue;
        if (!Wanted(options, entry->object_name)) continue;
        entries.push_back(entry);
    }
    TableReader reader(mdb.get(), jet4, codePage);
    for (MdbCatalogEntry* entry : entries) reader.Read(entry, sink);
}

}  // namespace

void ReadJetFile(const std::string& path, const ReadOptions& options, TableSink& sink) {
    ReadHandle(mdb_open(path.c_str(), MDB_NOFLAGS), options, sink);
}

}  // namespace jet
