#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info, Warning, Error };

// The debug log: one line per message on stderr. Tests may install a sink to read the lines.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Replaces the sink; an empty sink restores stderr. Returns the previous sink.
    static Sink SetSink(Sink sink);
    // Messages below this level are dropped (Info by default).
    static void SetMinimumLevel(LogLevel level);
};

} // namespace eng
