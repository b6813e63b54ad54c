// Per-connection diagnostics: the trace log (what a trace view would show) and the capture file
// of raw datagrams. Both are off unless the caller's flags ask for them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace snmplink {

// Trace lines; once more than 400 lines are held the log is emptied before the next line.
class TraceLog {
public:
    static constexpr size_t kMaxLines = 400;

    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    void line(const char* format, ...) __attribute__((format(printf, 2, 3)));
    const std::vector<std::string>& lines() const { return lines_; }

private:
    bool enabled_ = false;
    std::vector<std::string> lines_;
};

// Raw datagrams, each preceded by a 7-octet direction marker, in the first free
// LXNK<n>.DBG (n = 0..99) of the current directory; LXNK99.DBG is reused when all exist.
class CaptureFile {
public:
    CaptureFile() = default;
    CaptureFile(const CaptureFile&) = delete;
    CaptureFile& operator=(const CaptureFile&) = delete;
    ~CaptureFile() { close(); }

    // Returns the chosen path; `ok` tells whether it could be created.
    std::string open(bool& ok);
    bool isOpen() const { return file_ != nullptr; }
    // Returns the octets written (marker included).
    size_t write(bool outgoing, const uint8_t* data, size_t length);
    void close();

private:
    std::FILE* file_ = nullptr;
};

} // namespace snmplink
