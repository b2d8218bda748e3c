// A Lua program run by the lua5.4 program (Debian package lua5.4, installed
// by scripts/setup) as the yardstick of a benchmark: its source marks the
// start of the timed part with a line "-- loop" and ends it with a line
// "result = <expression>"; the program prints the timed part's CPU seconds
// (os.clock) and the result.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

class LuaProgram
{
public:
    explicit LuaProgram(std::string source)
    {
        char path[] = "/tmp/bench_lua_XXXXXX";
        const int fd = mkstemp(path);
        m_path = path;
        const std::string mark = "-- loop\n";
        source.replace(source.find(mark), mark.size(), "local t0 = os.clock()\n");
        source.replace(source.find("result = "), 9, "local t1 = os.clock()\nprint(t1 - t0, ");
        source += ")\n";
        if (fd >= 0) {
            const ssize_t written = write(fd, source.data(), source.size());
            static_cast<void>(written);
            close(fd);
        }
    }
    ~LuaProgram() { unlink(m_path.c_str()); }
    LuaProgram(const LuaProgram&) = delete;
    LuaProgram& operator=(const LuaProgram&) = delete;

    // CPU nanoseconds of the timed part; negative when lua5.4 did not run.
    double Run(double* result) const
    {
        FILE* pipe = popen(("lua5.4 " + m_path + " 2>/dev/null").c_str(), "r");
        if (pipe == nullptr)
            return -1;
        double seconds = -1;
        if (std::fscanf(pipe, "%lf %lf", &seconds, result) != 2)
            seconds = -1;
        return pclose(pipe) == 0 && seconds >= 0 ? seconds * 1e9 : -1;
    }

private:
    std::string m_path;
};
