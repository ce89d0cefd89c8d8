/*
 * Writes game moments as JSON lines to one file shared by the whole process. Record takes the
 * current frame and time, has Format build the line and writes it with its newline. Format touches
 * neither the file nor the clock, so its result depends on its arguments alone. The stream, its
 * path and the first write error live in function statics without a lock, so calls must come from
 * one thread at a time.
 */
#include "engine/core/EventLog.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/Time.h"

namespace eng {
namespace {
std::FILE*& file() {
    static std::FILE* f = nullptr;
    return f;
}
std::string& writeError() {
    static std::string error;
    return error;
}
std::string& openPath() {
    static std::string path;
    return path;
}
// Keeps the first failure only. Call it straight after the failed stream call, while errno still
// holds the reason.
void NoteFailure() {
    if (writeError().empty())
        writeError() = "cannot write the events file \"" + openPath() + "\": " + std::strerror(errno);
}

void AppendString(std::string& out, std::string_view s) {
    out += '"';
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (ch) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // JSON allows no raw control characters. The test uses the unsigned copy because UTF-8
            // bytes from 0x80 up can be negative as char and would land here.
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

void AppendNumber(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    // Fixed precision keeps runs byte-identical and the file readable.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s(buf);
    // 1.5000 becomes 1.5, 2.0000 becomes "2." and then 2, and -0.00001 goes from -0.0000 to -0 and
    // then to 0.
    while (s.size() > 1 && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    out += s;
}
} // namespace

bool EventLog::Open(const std::string& path) {
    Close();
    // The previous file's error is dropped here, so read it before opening another.
    writeError().clear();
    openPath() = path;
    file() = std::fopen(path.c_str(), "w");
    return file() != nullptr;
}

bool EventLog::Close() {
    if (!file()) return writeError().empty();
    if (std::fclose(file()) != 0) NoteFailure();
    // The stream is gone even when fclose fails, so the pointer must not be used again.
    file() = nullptr;
    return writeError().empty();
}

const std::string& EventLog::WriteError() {
    return writeError();
}

bool EventLog::IsOpen() {
    return file() != nullptr;
}

std::string EventLog::Format(int64_t frame, double time, std::string_view event,
                             std::initializer_list<Field> fields) {
    std::string line = "{\"frame\":" + std::to_string(frame) + ",\"t\":";
    AppendNumber(line, time);
    line += ",\"event\":";
    AppendString(line, event);
    for (const Field& f : fields) {
        line += ',';
        AppendString(line, f.key);
        line += ':';
        if (auto* i = std::get_if<int64_t>(&f.value))
            line += std::to_string(*i);
        else if (auto* d = std::get_if<double>(&f.value))
            AppendNumber(line, *d);
        else if (auto* s = std::get_if<std::string>(&f.value))
            AppendString(line, *s);
        else
            line += std::get<bool>(f.value) ? "true" : "false";
    }
    line += '}';
    return line;
}

void EventLog::Record(std::string_view event, std::initializer_list<Field> fields) {
    std::FILE* f = file();
    if (!f) return;
    std::string line = Format(Time::frameCount(), Time::time(), event, fields);
    line += '\n';
    // Every line is flushed, so a full disk shows at the line that did not fit.
    if (std::fwrite(line.data(), 1, line.size(), f) != line.size() || std::fflush(f) != 0) NoteFailure();
}

} // namespace eng
