// A network peer for tests: a Python script of tests/net/peers run by the
// system's Python with pipes on its standard input and output. Peers bind
// to 127.0.0.1 only, print what the test waits for as lines and take
// commands as lines; the peer is ended when the object goes.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

class PythonPeer
{
public:
    PythonPeer(const std::string& script, const std::vector<std::string>& arguments = {});
    ~PythonPeer();
    PythonPeer(const PythonPeer&) = delete;
    PythonPeer& operator=(const PythonPeer&) = delete;

    // The next line the peer printed; empty when it printed none within the
    // milliseconds given or ended.
    std::string ReadLine(int milliseconds = 20000);
    void WriteLine(const std::string& line);
    // The number after "PORT " on the first line (peers print it once bound).
    int Port();

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_pending;
    int m_port = 0;
};

// A port of 127.0.0.1 where nothing listens (it was free a moment ago).
int LoopbackFreePort();
