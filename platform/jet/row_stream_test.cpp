// The row stream between the reading child and the writing parent: what is written comes
// back exactly, and a stream cut short is never taken for a complete one.
#include "platform/jet/row_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <limits>

namespace jet {
namespace {

class Recorder : public TableSink {
  public:
    void BeginTable(const std::string& name, const std::vector<ColumnInfo>& columns) override {
        log += "[" + name;
        for (const ColumnInfo& c : columns) log += " " + c.name + ":" + c.declaredType;
        log += "]";
    }
    void Row(const std::vector<CellValue>& values) override { rows.push_back(values); }
    void EndTable() override { log += "[end]"; }
    std::string log;
    std::vector<std::vector<CellValue>> rows;
};

CellValue Make(CellValue::Kind kind, int64_t i = 0, double r = 0, std::string b = {}) {
    CellValue v;
    v.kind = kind;
    v.integer = i;
    v.real = r;
    v.bytes = std::move(b);
    return v;
}

// Writes with `write` into a pipe (less than the pipe holds), then reads the pipe back.
template <typename Write>
StreamEnd RoundTrip(Write write, Recorder& recorder) {
    int fds[2];
    EXPECT_EQ(0, ::pipe(fds));
    {
        RowStreamWriter writer(fds[1]);
        write(writer);
    }
    ::close(fds[1]);
    StreamEnd end = ReadRowStream(fds[0], recorder);
    ::close(fds[0]);
    return end;
}

TEST(RowStreamTest, ValuesComeBackExactly) {
    using K = CellValue::Kind;
    const std::vector<CellValue> row = {
        Make(K::Null),
        Make(K::Integer, std::numeric_limits<int64_t>::min()),
        Make(K::Integer, -1),
        Make(K::Real, 0, -463126.75),
        Make(K::Text, 0, 0, "Océ\r\n" + std::string(3000, 'x')),
        Make(K::Blob, 0, 0, std::string("\0\1\2", 3)),
    };
    Recorder recorder;
    StreamEnd end = RoundTrip(
        [&](RowStreamWriter& w) {
            w.BeginTable("T a", {{"A", "LONG"},
                                 {"B", "CURRENCY"},
                                 {"C", "YESNO"},
                                 {"D", "DATETIME"},
                                 {"E", "LONGTEXT"},
                                 {"F", "BLOB"}});
            w.Row(row);
            w.Row(row);
            w.EndTable();
            w.Finish();
        },
        recorder);
    EXPECT_EQ(StreamEnd::Kind::Complete, end.kind);
    EXPECT_EQ("[T a A:LONG B:CURRENCY C:YESNO D:DATETIME E:LONGTEXT F:BLOB][end]", recorder.log);
    ASSERT_EQ(2u, recorder.rows.size());
    for (size_t i = 0; i < row.size(); ++i) {
        const CellValue& got = recorder.rows[1][i];
        EXPECT_EQ(row[i].kind, got.kind) << i;
        EXPECT_EQ(row[i].integer, got.integer) << i;
        EXPECT_EQ(row[i].real, got.real) << i;
        EXPECT_EQ(row[i].bytes, got.bytes) << i;
    }
}

TEST(RowStreamTest, AnErrorOrACutIsNoCompleteStream) {
    Recorder recorder;
    StreamEnd failed = RoundTrip(
        [](RowStreamWriter& w) {
            w.BeginTable("T", {{"A", "LONG"}});
            w.Fail("The Jet file cannot be read: its catalog.");
        },
        recorder);
    EXPECT_EQ(StreamEnd::Kind::Failed, failed.kind);
    EXPECT_EQ("The Jet file cannot be read: its catalog.", failed.error);

    // The child dies before it ends the stream.
    StreamEnd died = RoundTrip(
        [](RowStreamWriter& w) {
            w.BeginTable("T", {{"A", "LONG"}});
            w.Row({Make(CellValue::Kind::Integer, 5)});
        },
        recorder);
    EXPECT_EQ(StreamEnd::Kind::Cut, died.kind);

    int fds[2];
    ASSERT_EQ(0, ::pipe(fds));
    const char partial[] = {1, 1, 'T', 1, 1, 'A'};  // a table whose columns are cut short
    ASSERT_EQ(static_cast<ssize_t>(sizeof partial), ::write(fds[1], partial, sizeof partial));
    ::close(fds[1]);
    EXPECT_EQ(StreamEnd::Kind::Cut, ReadRowStream(fds[0], recorder).kind);
    ::close(fds[0]);
}

// A reader stuck on a damaged file keeps its end of the pipe open and sends nothing: with a
// silence limit the reading ends, where it would otherwise wait for ever.
TEST(RowStreamTest, AWriterSilentPastTheLimitEndsTheReading) {
    Recorder recorder;
    int fds[2];
    ASSERT_EQ(0, ::pipe(fds));
    const char begun[] = {1, 1, 'T', 0};  // a table without columns, then nothing
    ASSERT_EQ(static_cast<ssize_t>(sizeof begun), ::write(fds[1], begun, sizeof begun));
    EXPECT_EQ(StreamEnd::Kind::Silent, ReadRowStream(fds[0], recorder, 50).kind);
    EXPECT_EQ("[T]", recorder.log);
    ::close(fds[1]);
    ::close(fds[0]);
}

}  // namespace
}  // namespace jet
