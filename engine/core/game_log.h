// The game's log and the engine's diagnostics.
//
// Game log lines are what the behaviours write, kept in order and passed to the
// sink exactly as written (the sink streams them to the log file). Memory keeps only
// a window of the most recent lines: between kKeptLines and 2 * kKeptLines of them,
// so a long run (a line every frame tick) stays flat; fewer only when the kept lines
// are long (their text fills at most kKeptBytes). Lines are numbered from 0 in the
// order written; lines()[0] is line firstKept().
//
// The window's storage is made with the first line and reused from then on, so
// writing a line allocates nothing, however long the run. A line longer than
// kLongestKept is kept cut to that length (the sink still gets all of it).
//
// Diagnostics (a missing object, a refused field) are the engine's own; they go to
// the warning sink with no effect on the game log, and a window of them is kept the
// same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameLog;

// The kept window of lines, oldest first: a view of the log's storage, valid until
// the next line is written.
class LogLines {
public:
    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        Iterator() = default;
        Iterator(const LogLines* lines, size_t index) : lines_(lines), index_(index) {}
        std::string_view operator*() const { return (*lines_)[index_]; }
        std::string_view operator[](difference_type n) const { return *(*this + n); }
        Iterator& operator++() { return ++index_, *this; }
        Iterator operator++(int) { return {lines_, index_++}; }
        Iterator& operator--() { return --index_, *this; }
        Iterator operator--(int) { return {lines_, index_--}; }
        Iterator& operator+=(difference_type n) { return index_ += static_cast<size_t>(n), *this; }
        Iterator& operator-=(difference_type n) { return index_ -= static_cast<size_t>(n), *this; }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) {
            return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.index_ <=> b.index_; }

    private:
        const LogLines* lines_ = nullptr;
        size_t index_ = 0;
    };

    explicit LogLines(const GameLog& log) : log_(log) {}
    size_t size() const;
    bool empty() const { return size() == 0; }
    std::string_view operator[](size_t i) const;
    std::string_view front() const { return (*this)[0]; }
    std::string_view back() const { return (*this)[size() - 1]; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }
    // A copy of the texts, for keeping past the next line.
    std::vector<std::string> copy() const { return {begin(), end()}; }
    friend bool operator==(const LogLines& a, const std::vector<std::string>& b);

private:
    const GameLog& log_;
};

class GameLog {
public:
    using Sink = std::function<void(std::string_view)>;

    static constexpr size_t kKeptLines = 10000;
    static constexpr size_t kKeptBytes = size_t{2} << 20;  // text of the kept lines, at most
    static constexpr size_t kLongestKept = 64 << 10;

    GameLog() = default;
    GameLog(const GameLog&) = delete;
    GameLog& operator=(const GameLog&) = delete;

    void write(std::string_view line);
    // The kept window of lines, oldest first.
    LogLines lines() const { return LogLines(*this); }
    // Lines written so far, kept or not.
    uint64_t lineCount() const { return firstKept_ + count_; }
    // The number of lines()[0].
    uint64_t firstKept() const { return firstKept_; }
    void setSink(Sink sink) { sink_ = std::move(sink); }

    // A diagnostic; the default sink prints "warning: <text>" to standard error.
    void warn(const std::string& text);
    // The same, but only the first time `key` is seen.
    void warnOnce(const std::string& key, const std::string& text);
    // The kept window of diagnostics, oldest first.
    const std::vector<std::string>& warnings() const { return warnings_; }
    void setWarningSink(std::function<void(const std::string&)> sink) { warnSink_ = std::move(sink); }

private:
    friend class LogLines;
    // Where a kept line's text lies in text_.
    struct Span {
        uint32_t offset, length;
    };
    void dropOldest();
    // Frees room for `length` bytes of text and returns where they go.
    size_t makeRoom(size_t length);

    // Lines are a ring of spans (start_, count_) over text_, itself a ring of bytes
    // written from head_ on; the oldest kept line's text begins at tail_.
    std::unique_ptr<Span[]> spans_;
    std::unique_ptr<char[]> text_;
    size_t start_ = 0, count_ = 0;
    size_t head_ = 0, tail_ = 0;
    uint64_t firstKept_ = 0;
    std::vector<std::string> warnings_;
    std::set<std::string> warnedKeys_;
    Sink sink_;
    std::function<void(const std::string&)> warnSink_;
};

}  // namespace eng
