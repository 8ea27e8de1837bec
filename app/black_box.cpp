/*
 * Keeps recorded input in one fixed buffer and writes it to a file, on request or from a crash
 * signal handler. write() appends text and then publishes the new size, which save() and onCrash()
 * read to know how much is complete. Both close the file with an "end N" line for the last tick.
 * catchCrashes() prepares whatever the handler needs, since a handler must not allocate.
 */
#include "app/black_box.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>

namespace app {

namespace {

// The box the handler writes for, or null. Taking it with an exchange lets one crash write the
// file; a further signal during the write finds null and goes straight to raise().
std::atomic<BlackBox*> crashBox{nullptr};
// What the handler writes, found without allocating.
const char* crashFile = nullptr;
const char* crashNote = nullptr;
const char* crashBuffer = nullptr;
// Pointers to the live counters, so the handler sees their values at the crash and not those at
// setup.
const std::atomic<size_t>* crashSize = nullptr;
const std::atomic<uint64_t>* crashTick = nullptr;

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// write() may take part of the data, so it is repeated for the rest. An interrupted call is tried
// again; another error ends the attempt.
void writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}

// "end N\n" into `out`, with no library call.
size_t endText(uint64_t tick, char* out) {
    // A 64-bit number has at most 20 digits. They come out last first, 120 as 0, 2, 1, and are
    // copied backwards. The whole line is at most 25 characters, within the callers' 32.
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + tick % 10);
        tick /= 10;
    } while (tick > 0);
    size_t at = 0;
    for (const char c : {'e', 'n', 'd', ' '}) out[at++] = c;
    while (n > 0) out[at++] = digits[--n];
    out[at++] = '\n';
    return at;
}

void onCrash(int signal) {
    if (crashBox.exchange(nullptr) != nullptr) {
        const int fd = ::open(crashFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            writeAll(fd, crashBuffer, crashSize->load(std::memory_order_acquire));
            char end[32];
            writeAll(fd, end, endText(crashTick->load(std::memory_order_acquire), end));
            ::close(fd);
            writeAll(2, crashNote, std::strlen(crashNote));
        }
    }
    // SA_RESETHAND put the default action back: the signal ends the game as it would have.
    ::raise(signal);
}

std::string stamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

}  // namespace

BlackBox::BlackBox(std::filesystem::path folder, size_t capacity)
    : folder_(std::move(folder)), buffer_(new char[capacity]), capacity_(capacity) {}

BlackBox::~BlackBox() {
    BlackBox* self = this;
    // Disarms the handler before the buffer is freed, but only if this box is the armed one;
    // another box stays armed.
    crashBox.compare_exchange_strong(self, nullptr);
}

void BlackBox::write(std::string_view text) {
    const size_t size = size_.load(std::memory_order_relaxed);
    // The first text that does not fit closes the box for good. With 10 bytes left, a text of 20
    // is dropped, and so is a later one of 5, so the recording has no gap in the middle.
    if (full_ || text.size() > capacity_ - size) {
        full_ = true;
        return;
    }
    std::memcpy(buffer_.get() + size, text.data(), text.size());
    // Stored after the copy with release order: whoever loads this size with acquire also sees the
    // bytes below it.
    size_.store(size + text.size(), std::memory_order_release);
}

std::string BlackBox::save(std::string& error) const {
    std::error_code ec;
    // A failure here is not reported by itself; it shows when the file cannot be opened.
    std::filesystem::create_directories(folder_, ec);
    const std::filesystem::path path = folder_ / ("replay-" + stamp() + ".replay");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(buffer_.get(), static_cast<std::streamsize>(size_.load(std::memory_order_acquire)));
    char end[32];
    // The end line goes to the file and not into the buffer, so recording can continue and be
    // saved again.
    out.write(end, static_cast<std::streamsize>(endText(lastTick_.load(std::memory_order_acquire), end)));
    out.close();
    // Tested after close(), so an error in the final flush is caught too.
    if (!out) {
        error = "cannot write " + path.string() + ": " + std::strerror(errno);
        return "";
    }
    return path.string();
}

void BlackBox::catchCrashes() {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    crashPath_ = (folder_ / ("crash-" + stamp() + ".replay")).string();
    crashMessage_ = "tidebite: crashed; the input of this session was written to " + crashPath_ +
                    " (tidebite --headless --replay FILE plays it)\n";
    crashFile = crashPath_.c_str();
    crashNote = crashMessage_.c_str();
    crashBuffer = buffer_.get();
    crashSize = &size_;
    crashTick = &lastTick_;
    // Stored after the pointers above, because the handler uses them once it finds a box here.
    crashBox.store(this);
    struct sigaction action {};
    action.sa_handler = onCrash;
    sigemptyset(&action.sa_mask);
    // SA_NODEFER leaves the signal unblocked inside its handler, so the closing raise() takes
    // effect at once.
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (const int s : kCrashSignals) sigaction(s, &action, nullptr);
}

}  // namespace app
