/*
 * Trace lines are formatted into a 512-octet buffer and appended to a capped vector. The capture
 * file is the first unused numbered name in the current directory, and each datagram is written
 * into it behind a 7-octet direction marker and flushed at once.
 */
#include "diagnostics.h"

#include <cstdarg>
#include <filesystem>
#include <unistd.h>

namespace snmplink {

void TraceLog::line(const char* format, ...) {
    if (!enabled_)
        return;
    // The check runs before the append, so the log holds up to kMaxLines + 1 lines before it is
    // emptied.
    if (lines_.size() > kMaxLines)
        lines_.clear();
    char text[512];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 511 characters and is always terminated.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    lines_.emplace_back(text);
}

std::string CaptureFile::open(bool& ok) {
    close();
    char name[16];
    for (int n = 0; n < 100; ++n) {
        std::snprintf(name, sizeof name, "LXNK%d.DBG", n);
        // The loop stops at the first name that does not exist; at n == 99 it stops either way, so
        // `name` is always set when the loop ends.
        if (n == 99 || ::access(name, F_OK) != 0)
            break;
    }
    std::error_code ec;
    // If current_path fails it yields an empty path, and the returned path is then the bare file
    // name.
    std::filesystem::path path = std::filesystem::current_path(ec) / name;
    file_ = std::fopen(name, "wb");
    ok = file_ != nullptr;
    return path.string();
}

size_t CaptureFile::write(bool outgoing, const uint8_t* data, size_t length) {
    if (!file_)
        return 0;
    static constexpr char kOut[] = "\r\n---> ";
    static constexpr char kIn[] = "\r\n<--- ";
    // 7 is the marker length without its terminating zero.
    size_t written = std::fwrite(outgoing ? kOut : kIn, 1, 7, file_);
    written += std::fwrite(data, 1, length, file_);
    std::fflush(file_);
    return written;
}

void CaptureFile::close() {
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
}

} // namespace snmplink
