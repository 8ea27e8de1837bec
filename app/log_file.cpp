/*
 * Keeps a log within its cap by counting the bytes it writes itself, and reads that cap from the
 * environment. open() must come first, as it sets the path, cap and sink that write() and rotate()
 * rely on. Once a reopening fails, later lines are dropped.
 */
#include "app/log_file.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/parse_number.h"

namespace app {

namespace {

// Exact multiples only: 16777216 gives "16 MiB", 1000000 gives "1000000 bytes".
std::string mebibytes(uint64_t bytes) {
    if (bytes % (uint64_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

bool LogFile::open(const std::string& path, uint64_t maxBytes, std::function<void(const std::string&)> warn) {
    path_ = path;
    maxBytes_ = maxBytes > 0 ? maxBytes : kDefaultMaxBytes;
    warn_ = std::move(warn);
    // Binary mode keeps '\n' one byte on every platform, as the count in write() assumes.
    out_.open(path, std::ios::binary | std::ios::trunc);
    bytes_ = 0;
    return static_cast<bool>(out_);
}

void LogFile::write(std::string_view line) {
    if (broken_) return;
    // The extra 1 is the newline. With a cap of 100 and 90 bytes written, a line of 9 still fits;
    // one of 10 rotates first.
    const uint64_t size = line.size() + 1;
    // A file holds at least one line, however long.
    if (bytes_ > 0 && bytes_ + size > maxBytes_) rotate();
    // Tested again because rotate() may just have set it.
    if (broken_) return;
    out_ << line << '\n';
    out_.flush();
    bytes_ += size;
}

void LogFile::rotate() {
    out_.close();
    const std::string old = path_ + ".1";
    std::error_code ec;
    // A failed rename does not stop the log; its reason goes into the warning.
    std::filesystem::rename(path_, old, ec);
    out_.open(path_, std::ios::binary | std::ios::trunc);
    bytes_ = 0;
    if (!out_) {
        broken_ = true;
        if (warn_) warn_("cannot write the log file " + path_ + " any more; later log lines are not kept");
        return;
    }
    if (!rotated_ && warn_)
        warn_("the log file " + path_ + " reached " + mebibytes(maxBytes_) + "; its older lines move to " +
              old + " (one older file is kept) and it goes on empty" + (ec ? " (" + ec.message() + ")" : ""));
    rotated_ = true;
}

uint64_t logMaxBytes(std::string& problem) {
    const char* v = std::getenv("TIDEBITE_LOG_MAX_BYTES");
    if (!v || !*v) return LogFile::kDefaultMaxBytes;
    uint64_t n = 0;
    if (!parseNumber(std::string_view(v), n) || n == 0) {
        problem = std::string("TIDEBITE_LOG_MAX_BYTES=") + v +
                  " is not a count of bytes; the log file is capped at " +
                  mebibytes(LogFile::kDefaultMaxBytes);
        return LogFile::kDefaultMaxBytes;
    }
    return n;
}

}  // namespace app
