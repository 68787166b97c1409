#include "base/text/trace.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace dromo::trace {

namespace {

enum : int { kUnread = -1, kOff = 0, kOn = 1 };

std::atomic<int> g_state{kUnread};
std::atomic<Sink> g_sink{nullptr};

int FromEnvironment()
{
    const char* value = std::getenv("DROMO_TRACE");
    const std::string_view v = value != nullptr ? value : "";
    return v.empty() || v == "0" || v == "no" || v == "off" ? kOff : kOn;
}

std::string Stamp()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis));
    return text;
}

void WriteAll(const std::string& line)
{
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
        if (n <= 0) {
            return;  // a closed or full stderr is no reason to stop a download
        }
        done += static_cast<std::size_t>(n);
    }
}

// Any URL's login inside a text ("ftp://me:secret@host/") becomes "…@":
// an engine's message may quote a URL as the user typed it.
std::string WithoutLogins(std::string_view text)
{
    std::string out;
    std::size_t from = 0;
    for (std::size_t scheme = text.find("://"); scheme != std::string_view::npos; scheme = text.find("://", from)) {
        const std::size_t hostStart = scheme + 3;
        std::size_t hostEnd = text.find_first_of("/?# \t\r\n\"'<>", hostStart);
        hostEnd = hostEnd == std::string_view::npos ? text.size() : hostEnd;
        const std::size_t at = text.substr(hostStart, hostEnd - hostStart).rfind('@');
        out.append(text.substr(from, hostStart - from));
        if (at != std::string_view::npos) {
            out += "…@";
            from = hostStart + at + 1;
        } else {
            from = hostStart;
        }
    }
    out.append(text.substr(from));
    return out;
}

// The part of a URL after "://" as Url() gives it: no login, no query.
void AppendScrubbed(std::string& out, std::string_view rest)
{
    const std::size_t hostEnd = std::min(rest.find_first_of("/?#"), rest.size());
    const std::size_t at = rest.substr(0, hostEnd).rfind('@');
    if (at != std::string_view::npos) {
        out += "…@";
        rest.remove_prefix(at + 1);
    }
    const std::size_t query = rest.find('?');
    if (query == std::string_view::npos) {
        out.append(rest);
        return;
    }
    const std::size_t fragment = std::min(rest.find('#', query), rest.size());
    out.append(rest.substr(0, query + 1));
    out += "…";
    out.append(rest.substr(fragment));
}

// Every URL a text quotes, as Url() gives it, whoever made the text (a
// redirect's target, a server's words): a URL ends at a blank, a quote or
// an angle bracket.
std::string Scrubbed(std::string_view text)
{
    std::string out;
    std::size_t from = 0;
    for (std::size_t scheme = text.find("://"); scheme != std::string_view::npos; scheme = text.find("://", from)) {
        const std::size_t start = scheme + 3;
        const std::size_t end = std::min(text.find_first_of(" \t\r\n\"'<>", start), text.size());
        out.append(text.substr(from, start - from));
        AppendScrubbed(out, text.substr(start, end - start));
        from = end;
    }
    out.append(text.substr(from));
    return out;
}

}  // namespace

bool On()
{
    int state = g_state.load(std::memory_order_relaxed);
    if (state == kUnread) {
        int unread = kUnread;
        g_state.compare_exchange_strong(unread, FromEnvironment());
        state = g_state.load();
    }
    return state == kOn;
}

void Enable(bool on)
{
    g_state.store(on ? kOn : kOff);
}

void SetSink(Sink sink)
{
    g_sink.store(sink);
}

void Line(std::string_view topic, std::string_view text)
{
    if (!On()) {
        return;
    }
    std::string line = "[trace] " + Stamp() + " ";
    line.append(topic);
    line += ": ";
    for (const char c : Scrubbed(text)) {
        line += c == '\n' || c == '\r' ? ' ' : c;
    }
    line += '\n';
    // One write per line keeps lines whole between threads; the lock keeps
    // them whole on a pipe that takes a line in parts.
    static std::mutex writing;
    const std::lock_guard lock(writing);
    if (const Sink sink = g_sink.load()) {
        sink(line);
    } else {
        WriteAll(line);
    }
}

std::string Url(std::string_view url)
{
    std::string out = WithoutLogins(url);
    const std::size_t query = out.find('?');
    if (query != std::string::npos) {
        const std::size_t fragment = out.find('#', query);
        out.replace(query + 1, (fragment == std::string::npos ? out.size() : fragment) - query - 1, "…");
    }
    return out;
}

}  // namespace dromo::trace
