#pragma once
// emberwalk-server and headless game processes of the build, started for one test. The server runs
// on free loopback ports over a data folder of its own; each game runs one scenario at a time in
// the folder of its player (the save data, the installation key, the scenario, its report and its
// output stay there, so a player's next run goes on from the last). Every wait is bounded, and
// whatever still runs at the bound, or when the test ends, is killed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TestStoreServer.h"

extern char** environ;

namespace ew::test {

// The server, started at construction; SIGTERM and a clean exit are checked when it is stopped.
class ServerProcess {
public:
    // extra: further flags of the server (e.g. "--stats").
    ServerProcess(const std::string& binary, const std::filesystem::path& dataDir,
                  const std::vector<std::string>& extra = {}) {
        const std::uint16_t http = FreePort(SOCK_STREAM);
        relayPort_ = FreePort(SOCK_DGRAM);
        std::vector<std::string> args{"--http-port", std::to_string(http), "--relay-port", std::to_string(relayPort_),
                                      "--data-dir", dataDir.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        process_ = StartProcess(binary, args, {});
        const std::string first = process_ && process_->pid > 0 ? process_->ReadLine() : std::string();
        if (http != 0 && relayPort_ != 0 && first.find(":" + std::to_string(http)) != std::string::npos)
            url_ = "http://127.0.0.1:" + std::to_string(http);
    }
    ~ServerProcess() {
        if (running()) Stop();
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Empty when the server did not say it started on its ports.
    const std::string& url() const { return url_; }
    std::uint16_t relayPort() const { return relayPort_; }
    bool running() const { return process_ && process_->pid > 0; }

    // SIGTERM; the lines it wrote after the first, and whether it then exited with 0.
    bool Stop(std::vector<std::string>* lines = nullptr) {
        if (!running()) return false;
        ::kill(process_->pid, SIGTERM);
        for (std::string line = process_->ReadLine(); !line.empty(); line = process_->ReadLine())
            if (lines) lines->push_back(line);
        return process_->Wait() == 0;
    }

private:
    std::unique_ptr<Process> process_;
    std::string url_;
    std::uint16_t relayPort_ = 0;
};

// One player's game: a headless process per run, all in the player's folder.
class GameProcess {
public:
    GameProcess(std::string binary, std::filesystem::path folder)
        : binary_(std::move(binary)), folder_(std::move(folder)) {
        std::filesystem::create_directories(folder_);
    }
    ~GameProcess() { Kill(); }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Starts the run `name` of the scenario (its save data in the folder's "data"), against the
    // server, with the assets of `assets` when given. Output goes to a file, so a chatty run
    // never blocks on a full pipe.
    bool Start(const std::string& name, nlohmann::ordered_json scenario, const ServerProcess& server,
               const std::optional<std::filesystem::path>& assets = std::nullopt) {
        run_ = name;
        exitStatus_.reset();
        killed_ = false;
        scenario["data_dir"] = "data";
        std::ofstream(File(".json")) << scenario.dump(1);
        std::filesystem::remove(File(".report.json"));
        std::vector<std::string> args{binary_,   "--headless",        "--scenario",
                                      File(".json").string(), "--report", File(".report.json").string(),
                                      "--server", server.url(),       "--relay-port",
                                      std::to_string(server.relayPort())};
        if (assets) {
            args.emplace_back("--assets");
            args.push_back(assets->string());
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string out = File(".out").string();
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        const int rc = posix_spawn(&pid_, binary_.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) pid_ = -1;
        return pid_ > 0;
    }

    // Reaps the process if it ended; true while it runs.
    bool Running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
        pid_ = -1;
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    // kill -9: no goodbye reaches the server; the relay notices the silence after its time-out.
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        killed_ = true;
    }

    bool killed() const { return killed_; }
    // The exit status of the last run (-1: ended by a signal); empty while it runs or when killed.
    std::optional<int> exitStatus() const { return exitStatus_; }
    // A file of the current run: its scenario ".json", its report ".report.json", its output ".out".
    std::filesystem::path File(const std::string& suffix) const { return folder_ / (run_ + suffix); }
    const std::filesystem::path& folder() const { return folder_; }
    // The report of the last run; null when none was written.
    nlohmann::ordered_json Report() const {
        std::ifstream in(File(".report.json"));
        if (!in) return nullptr;
        return nlohmann::ordered_json::parse(in, nullptr, false);
    }
    std::string Output() const { return ReadAll(File(".out")); }
    // What a failed expectation shows: the run's output and its report.
    std::string Describe() const { return run_ + " output:\n" + Output() + "\nreport:\n" + Report().dump(1); }

private:
    std::string binary_;
    std::filesystem::path folder_;
    std::string run_;
    pid_t pid_ = -1;
    bool killed_ = false;
    std::optional<int> exitStatus_;
};

// Waits until every game has ended, for at most `limit`; `poll` runs between looks (to kill one
// at its moment, or to serve a client of the test). At the limit the rest are killed: false.
inline bool WaitAll(const std::vector<GameProcess*>& games, std::chrono::seconds limit,
                    const std::function<void()>& poll = {}) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        bool running = false;
        for (GameProcess* game : games) running = game->Running() || running;
        if (!running) return true;
        if (poll) poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (GameProcess* game : games) game->Kill();
    return false;
}

}  // namespace ew::test
