// RowStream: the tables a reader produces, sent through a file descriptor (a pipe from
// the child process that reads a Jet file to the parent that writes SQLite) and read back
// into another sink. Records: a tag byte, then lengths and values; a final tag says the
// reading ended well, or carries the reader's error text. A stream cut short (the child
// died) is reported as such, never taken for a complete one.
//
// The writer owns nothing; the fd stays the caller's. Use each object on one thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/jet/table_sink.h"

namespace jet {

class RowStreamWriter : public TableSink {
  public:
    explicit RowStreamWriter(int fd) : fd_(fd) {}
    ~RowStreamWriter() override = default;

    void BeginTable(const std::string& name, const std::vector<ColumnInfo>& columns) override;
    void Row(const std::vector<CellValue>& values) override;
    void EndTable() override;
    // Ends the stream: success, or the text of the error that stopped the reading.
    void Finish();
    void Fail(const std::string& error);

  private:
    void Put(uint8_t byte) { buffer_.push_back(static_cast<char>(byte)); }
    void PutNumber(uint64_t value);
    void PutText(const std::string& text);
    void Flush();

    int fd_;
    std::string buffer_;
};

// How a stream ended.
struct StreamEnd {
    enum class Kind { Complete, Failed, Cut, Silent } kind = Kind::Cut;
    std::string error;  // the reader's text when Failed
};

// Reads the stream from `fd` into `sink` until its end or its cut. A sink that throws
// stops the reading (the exception passes on). With a silence limit (milliseconds), a
// writer that sends nothing for that long ends the reading as Silent.
StreamEnd ReadRowStream(int fd, TableSink& sink, int silenceLimitMs = -1);

}  // namespace jet
