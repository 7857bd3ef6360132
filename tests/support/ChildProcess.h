#pragma once
// A program of the build started as a child process, its stdout and stderr read together by line,
// and the loopback ports it may take.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ew::test {

// Under the sanitizers a start takes a while; this only bounds a hung process.
inline constexpr auto kPatience = std::chrono::seconds(30);

struct Process {
    pid_t pid = -1;
    int out = -1;  // stdout and stderr together
    std::string buffered;

    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (out >= 0) ::close(out);
    }

    // The next line the program writes; empty when it ends or says nothing in time.
    std::string ReadLine() {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (buffered.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd p{out, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char chunk[512];
            const ssize_t n = ::read(out, chunk, sizeof chunk);
            if (n <= 0) break;
            buffered.append(chunk, static_cast<std::size_t>(n));
        }
        const auto end = buffered.find('\n');
        if (end == std::string::npos) return {};
        const std::string line = buffered.substr(0, end);
        buffered.erase(0, end + 1);
        return line;
    }
    std::string ReadAll() {
        std::string text;
        for (std::string line = ReadLine(); !line.empty(); line = ReadLine()) text += line + "\n";
        return text;
    }
    // The exit status, or -1 when it did not exit by itself in time.
    int Wait() {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            ::usleep(10'000);
        }
        return -1;
    }
};

// Runs the program with exactly this environment (nothing of the caller's own leaks in).
inline std::unique_ptr<Process> StartProcess(const std::string& binary, const std::vector<std::string>& args,
                                             const std::vector<std::string>& env) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> argStrings{binary};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = env;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    auto process = std::make_unique<Process>();
    const int rc = posix_spawn(&process->pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    process->out = pipeFds[0];
    if (rc != 0) process->pid = -1;
    return process;
}

inline bool PortFree(int type, std::uint16_t port) {
    const int fd = ::socket(AF_INET, type, 0);
    // As the server binds: connections of an earlier run still in TIME_WAIT do not count.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return free;
}

// A loopback port that is free now, of the given socket type (another process may take it later).
inline std::uint16_t FreePort(int type) {
    const int fd = ::socket(AF_INET, type, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = 0;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    std::uint16_t port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

}  // namespace ew::test
