#pragma once
#include <string>
#include <vector>

namespace Engine {

// The debug log: ordinary and error lines, written to standard error.
class Log {
public:
    static void Info(const std::string& line);
    static void Error(const std::string& line);
    // Warnings are ordinary lines with a prefix; they exist so bad input is visible but not alarming.
    static void Warning(const std::string& line);
    static void SetQuiet(bool quiet);  // ordinary lines are dropped, errors still go out

    struct Line {
        bool error;
        std::string text;
    };

    // While alive, every line is also recorded here (tests read them back).
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<Line>& Lines() const { return lines_; }
        std::vector<std::string> Errors() const;
        bool Contains(const std::string& fragment) const;
        void Clear() { lines_.clear(); }
        bool echo = false;  // also write to standard error while capturing

    private:
        friend class Log;
        std::vector<Line> lines_;
        Capture* previous_;
    };

private:
    static void Write(bool error, const std::string& line);
};

}  // namespace Engine
