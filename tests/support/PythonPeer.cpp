/*
 * Starts a Python script with a pipe on each side and exchanges text lines with it. ReadLine cuts
 * lines from the bytes received and keeps the remainder in m_pending for the next call. Port reads
 * through ReadLine too, so it has to come before any other read that would take the port line.
 */
#include "tests/support/PythonPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

PythonPeer::PythonPeer(const std::string& script, const std::vector<std::string>& arguments)
{
    int input[2];
    int output[2];
    // Close-on-exec keeps the peer from inheriting the test's pipe ends; holding the write end of
    // its own input, it would never see that input end. The dup2 copies on 0 and 1 stay open.
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    // Without -u Python would buffer output to a pipe, and ReadLine could time out on a line
    // already printed.
    std::vector<std::string> words = {"/usr/bin/python3", "-u", std::string(BM_SOURCE_DIR) + "/tests/net/peers/" + script};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    // While the test held this write end, reading would not report the end of output after the
    // peer exits.
    close(output[1]);
    m_in = input[1];
    m_out = output[0];
}

PythonPeer::~PythonPeer()
{
    if (m_in >= 0)
        close(m_in);
    if (m_pid > 0)
    {
        kill(m_pid, SIGTERM);
        // Reaps the peer so no zombie remains; this blocks until it has ended.
        waitpid(m_pid, nullptr, 0);
    }
    if (m_out >= 0)
        close(m_out);
}

std::string PythonPeer::ReadLine(int milliseconds)
{
    for (;;)
    {
        const size_t end = m_pending.find('\n');
        if (end != std::string::npos)
        {
            std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            return line;
        }
        pollfd entry{m_out, POLLIN, 0};
        // The limit applies to each wait, so a line arriving in pieces can take longer in total.
        if (m_out < 0 || poll(&entry, 1, milliseconds) <= 0)
            return {};
        char chunk[4096];
        const ssize_t got = read(m_out, chunk, sizeof chunk);
        if (got <= 0)
            return {};
        m_pending.append(chunk, static_cast<size_t>(got));
    }
}

void PythonPeer::WriteLine(const std::string& line)
{
    const std::string text = line + "\n";
    if (m_in >= 0 && write(m_in, text.data(), text.size()) < 0)
        std::abort();
}

int PythonPeer::Port()
{
    // Zero means not yet known; each call until the port is found consumes one line.
    if (m_port == 0)
    {
        const std::string line = ReadLine();
        if (line.rfind("PORT ", 0) == 0)
            m_port = std::atoi(line.c_str() + 5);
    }
    return m_port;
}

int LoopbackFreePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port was left at 0, so the system picks a free one, which getsockname then reports.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}
