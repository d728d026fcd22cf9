// Files for tests of what a caller may name: a FIFO, whose open for reading waits for a
// writer, a socket, which no open reads, and a symbolic link changed under a reader.
#pragma once

#include <string>

namespace test_support {

// Makes a FIFO at `path` (mode 0600); raises when it cannot.
void MakeFifo(const std::string& path);
// Makes a Unix socket's file at `path` (bound, then the socket closed); raises when it
// cannot.
void MakeSocket(const std::string& path);

// Points the symbolic link `link` at `target` in one step (made anew beside it, then
// renamed over it), as one who may write the link's folder can at any moment.
void PointLink(const std::string& link, const std::string& target);

}  // namespace test_support
