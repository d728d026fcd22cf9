#include "platform/jet/row_stream.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/automation/automation_error.h"

namespace jet {

namespace {

enum Tag : uint8_t { kBegin = 1, kRow = 2, kEnd = 3, kDone = 4, kError = 5 };
constexpr size_t kFlushAt = 1 << 16;

struct CutStream {};     // the stream ended in the middle of a record
struct SilentStream {};  // the writer sent nothing within the silence limit

class Input {
  public:
    Input(int fd, int silenceLimitMs) : fd_(fd), silenceLimitMs_(silenceLimitMs) {}

    bool AtEnd() {
        if (pos_ < size_) return false;
        Fill();
        return pos_ >= size_;
    }
    uint8_t Byte() {
        if (AtEnd()) throw CutStream{};
        return static_cast<uint8_t>(buffer_[pos_++]);
    }
    uint64_t Number() {
        uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b = Byte();
            value |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return value;
        }
        throw CutStream{};
    }
    std::string Text() {
        uint64_t n = Number();
        std::string out;
        while (out.size() < n) {
            if (AtEnd()) throw CutStream{};
            size_t take = std::min<size_t>(n - out.size(), size_ - pos_);
            out.append(buffer_ + pos_, take);
            pos_ += take;
        }
        return out;
    }

  private:
    void Fill() {
        for (;;) {
            if (silenceLimitMs_ >= 0) {
                pollfd p{fd_, POLLIN, 0};
                int ready = ::poll(&p, 1, silenceLimitMs_);
                if (ready < 0 && errno == EINTR) continue;
                if (ready == 0) throw SilentStream{};
            }
            ssize_t got = ::read(fd_, buffer_, sizeof buffer_);
            if (got < 0 && errno == EINTR) continue;
            pos_ = 0;
            size_ = got > 0 ? static_cast<size_t>(got) : 0;
            return;
        }
    }

    int fd_;
    int silenceLimitMs_;
    char buffer_[1 << 16];
    size_t pos_ = 0, size_ = 0;
};

}  // namespace

void RowStreamWriter::PutNumber(uint64_t value) {
    while (value >= 0x80) {
        Put(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    Put(static_cast<uint8_t>(value));
}

void RowStreamWriter::PutText(const std::string& text) {
    PutNumber(text.size());
    buffer_ += text;
}

void RowStreamWriter::Flush() {
    size_t done = 0;
    while (done < buffer_.size()) {
        ssize_t put = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            automation::RaiseError(
                automation::errors::kProviderError,
                "The Jet reader lost its output: " + std::string(std::strerror(errno)) + ".");
        }
        done += static_cast<size_t>(put);
    }
    buffer_.clear();
}

void RowStreamWriter::BeginTable(const std::string& name, const std::vector<ColumnInfo>& columns) {
    Put(kBegin);
    PutText(name);
    PutNumber(columns.size());
    for (const ColumnInfo& c : columns) {
        PutText(c.name);
        PutText(c.declaredType);
    }
}

void RowStreamWriter::Row(const std::vector<CellValue>& values) {
    Put(kRow);
    for (const CellValue& v : values) {
        Put(static_cast<uint8_t>(v.kind));
        switch (v.kind) {
            case CellValue::Kind::Null:
                break;
            case CellValue::Kind::Integer:
                PutNumber(static_cast<uint64_t>(v.integer));
                break;
            case CellValue::Kind::Real: {
                uint64_t bits;
                std::memcpy(&bits, &v.real, sizeof bits);
                PutNumber(bits);
                break;
            }
            case CellValue::Kind::Text:
            case CellValue::Kind::Blob:
                PutText(v.bytes);
                break;
        }
    }
    if (buffer_.size() >= kFlushAt) Flush();
}

void RowStreamWriter::EndTable() {
    Put(kEnd);
}

void RowStreamWriter::Finish() {
    Put(kDone);
    Flush();
}

void RowStreamWriter::Fail(const std::string& error) {
    Put(kError);
    PutText(error);
    Flush();
}

StreamEnd ReadRowStream(int fd, TableSink& sink, int silenceLimitMs) {
    Input in(fd, silenceLimitMs);
    size_t columns = 0;
    std::vector<CellValue> values;
    bool inTable = false;
    try {
        for (;;) {
            if (in.AtEnd()) return {};
            uint8_t tag = in.Byte();
            switch (tag) {
                case kBegin: {
                    std::string name = in.Text();
                    uint64_t n = in.Number();
                    if (inTable || n > 4096) return {};
                    std::vector<ColumnInfo> infos(n);
                    for (ColumnInfo& c : infos) {
                        c.name = in.Text();
                        c.declaredType = in.Text();
                    }
                    columns = infos.size();
                    values.assign(columns, CellValue{});
                    inTable = true;
                    sink.BeginTable(name, infos);
                    break;
                }
                case kRow:
                    if (!inTable) return {};
                    for (CellValue& v : values) {
                        uint8_t kind = in.Byte();
                        v.kind = static_cast<CellValue::Kind>(kind);
                        v.bytes.clear();
                        switch (v.kind) {
                            case CellValue::Kind::Null:
                                break;
                            case CellValue::Kind::Integer:
                                v.integer = static_cast<int64_t>(in.Number());
                                break;
                            case CellValue::Kind::Real: {
                                uint64_t bits = in.Number();
                                std::memcpy(&v.real, &bits, sizeof bits);
                                break;
                            }
                            case CellValue::Kind::Text:
                            case CellValue::Kind::Blob:
                                v.bytes = in.Text();
                                break;
                            default:
                                return {};
                        }
                    }
                    sink.Row(values);
                    break;
                case kEnd:
                    if (!inTable) return {};
                    inTable = false;
                    sink.EndTable();
                    break;
                case kDone:
                    if (inTable) return {};
                    return {StreamEnd::Kind::Complete, {}};
                case kError:
                    return {StreamEnd::Kind::Failed, in.Text()};
                default:
                    return {};
            }
        }
    } catch (const CutStream&) {
        return {};
    } catch (const SilentStream&) {
        return {StreamEnd::Kind::Silent, {}};
    }
}

}  // namespace jet
