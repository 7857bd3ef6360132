// emberwalk-server: the online side of the game in one process. The room relay runs on a thread of
// its own, the record store and the analytics sink answer HTTP on theirs, and the main thread waits
// for SIGTERM or SIGINT to stop them both.
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "AnalyticsReport.h"
#include "ServerOptions.h"
#include "store/SqliteRecordStore.h"
#include "store/StoreHttpServer.h"
#ifdef EMBERWALK_SERVER_HAS_RELAY
#include "relay/RelayServer.h"
#endif

namespace {

// Turns the command line into one command and its outcome into an exit code: 0 when done, 1 for a
// failure at run time, 2 for options that cannot be used. Serving builds the store first, then the
// HTTP side that is given it, then the relay, and on a stop signal ends the relay before HTTP. A
// report needs an existing database file, prints from it and exits.
constexpr int kExitFailure = 1;
constexpr int kExitBadUsage = 2;
constexpr const char* kDatabaseFile = "store.sqlite3";

using ew::server::ServerOptions;

// create_directories also returns false for a folder that is already there, so success is judged
// by the error code and a look at the path.
bool MakeDataDir(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error || !std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "emberwalk-server: cannot make the data folder %s: %s\n", dir.c_str(),
                     error ? error.message().c_str() : "not a folder");
        return false;
    }
    // Installation hashes and analytics are nobody else's business.
    ::chmod(dir.c_str(), 0700);
    return true;
}

int Report(const ServerOptions& options) {
    const auto file = options.dataDir / kDatabaseFile;
    // Checked before the store is constructed, so a mistyped data folder ends in a message and
    // exit code 1.
    if (!std::filesystem::exists(file)) {
        std::fprintf(stderr, "emberwalk-server: no store in %s\n", options.dataDir.c_str());
        return kExitFailure;
    }
    // No schema: a report reads the events and makes no class.
    ew::store::SqliteRecordStore store(file, options.limits, {});
    ew::server::WriteAnalyticsReport(store, std::cout);
    return 0;
}

int Serve(const ServerOptions& options) {
    // Refused before the data folder is made, with the same exit code as bad options.
    if (!options.postgres.empty()) {
        std::fprintf(
            stderr,
            "emberwalk-server: PostgreSQL storage is not built in this version; unset --postgres and "
            "EMBERWALK_SERVER_POSTGRES to use the SQLite store\n");
        return kExitBadUsage;
    }
    if (!MakeDataDir(options.dataDir)) return kExitFailure;

    // SIGTERM and SIGINT are taken by sigwait below only: every thread started from here on
    // inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Must come before the first thread starts: in a thread with these signals unblocked,
    // SIGTERM's default action would end the process without the orderly stop below. A signal
    // during start-up stays pending until sigwait takes it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    const ew::store::StoreSchema schema = options.schemaFile.empty()
                                              ? ew::store::DefaultSchema()
                                              : ew::store::LoadSchemaFile(options.schemaFile, options.limits);
    ew::store::SqliteRecordStore store(options.dataDir / kDatabaseFile, options.limits, schema);
    // Declared after the store, so it is destroyed first on every return path.
    ew::store::StoreHttpServer http(store, options.limits, options.http);
    std::string error;
    if (!http.Start(options.host, options.httpPort, &error)) {
        std::fprintf(stderr, "emberwalk-server: HTTP: %s\n", error.c_str());
        return kExitFailure;
    }

    std::atomic<bool> stopping{false};
    std::thread relayThread;
    std::string relayText = "relay not built in";
#ifdef EMBERWALK_SERVER_HAS_RELAY
    ew::relay::RelayOptions relayOptions;
    relayOptions.host = options.host;
    relayOptions.port = options.relayPort;
    relayOptions.maxClientsPerAddress = options.relayMaxClientsPerAddress;
    relayOptions.logTraffic = options.relayStats;
    ew::relay::RelayServer relay(relayOptions);
    if (!relay.Start(&error)) {
        std::fprintf(stderr, "emberwalk-server: relay: %s\n", error.c_str());
        // HTTP is already running by now, so it is stopped before giving up.
        http.Stop();
        return kExitFailure;
    }
    // The flag is read between Service calls, so a stop waits for the current call to return.
    relayThread = std::thread([&] {
        while (!stopping) relay.Service(10);
    });
    relayText = "relay udp " + options.host + ":" + std::to_string(relay.Port());
#endif
    std::printf("emberwalk-server: %s, store and analytics http %s:%u, data %s\n", relayText.c_str(),
                options.host.c_str(), static_cast<unsigned>(http.Port()), options.dataDir.c_str());
    // Stdout to a pipe or file is fully buffered; unflushed, this line could stay unseen while the
    // main thread waits.
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);

    stopping = true;
    // Joined before relay.Stop, so Stop never overlaps a Service call. Without the relay built in,
    // the thread is not joinable and this is skipped.
    if (relayThread.joinable()) relayThread.join();
#ifdef EMBERWALK_SERVER_HAS_RELAY
    relay.Stop();
#endif
    http.Stop();
    std::printf("emberwalk-server: stopped (%s)\n", signal == SIGTERM ? "SIGTERM" : "SIGINT");
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = ew::server::ParseServerOptions(argc, argv, ew::server::ProcessEnvironment, &error);
    if (!options) {
        std::fprintf(stderr, "emberwalk-server: %s\n", error.c_str());
        return kExitBadUsage;
    }
    // A std::exception from a command becomes a message and exit code 1 instead of terminating the
    // process.
    try {
        switch (options->command) {
            case ew::server::ServerCommand::Help:
                std::fputs(ew::server::ServerUsage().c_str(), stdout);
                return 0;
            case ew::server::ServerCommand::AnalyticsReport:
                return Report(*options);
            case ew::server::ServerCommand::Serve:
                return Serve(*options);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "emberwalk-server: %s\n", e.what());
        return kExitFailure;
    }
    // Reached only if command holds none of the three values, since each case returns.
    return kExitFailure;
}
