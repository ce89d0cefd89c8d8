#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

// The --events file: one JSON object a line per game moment, with the frame and the
// scaled game time. Recording does nothing when no file is open.
class EventLog {
public:
    using Value = std::variant<int64_t, double, std::string, bool>;
    struct Field {
        std::string key;
        Value value;
        Field(std::string k, int v) : key(std::move(k)), value(int64_t{v}) {}
        Field(std::string k, int64_t v) : key(std::move(k)), value(v) {}
        Field(std::string k, float v) : key(std::move(k)), value(double{v}) {}
        Field(std::string k, double v) : key(std::move(k)), value(v) {}
        Field(std::string k, bool v) : key(std::move(k)), value(v) {}
        Field(std::string k, const char* v) : key(std::move(k)), value(std::string(v)) {}
        Field(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
        Field(std::string k, std::string_view v) : key(std::move(k)), value(std::string(v)) {}
    };

    static bool Open(const std::string& path);
    // False when a line could not be written or the file not closed whole (a full disk).
    static bool Close();
    static bool IsOpen();
    // Why the file stopped taking lines; empty while every line went in.
    static const std::string& WriteError();
    static void Record(std::string_view event, std::initializer_list<Field> fields = {});
    // The JSON text of one line (without the newline); used by Record and tests.
    static std::string Format(int64_t frame, double time, std::string_view event,
                              std::initializer_list<Field> fields);
};

} // namespace eng
