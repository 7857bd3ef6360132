#pragma once
// What emberwalk-server is asked to do: its command, addresses, data folder, storage and limits,
// from the command line and the environment (EMBERWALK_SERVER_<NAME>); a flag wins over the
// environment, and with neither the server runs on loopback with its data in the user's data home.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "store/StoreHttpServer.h"
#include "store/StoreRequest.h"

namespace ew::server {

enum class ServerCommand { Serve, AnalyticsReport, Help };

struct ServerOptions {
    ServerCommand command = ServerCommand::Serve;
    std::string host = "127.0.0.1";
    std::uint16_t relayPort = 47100;
    std::uint16_t httpPort = 47101;
    std::filesystem::path dataDir;  // always set after parsing
    // A PostgreSQL connection string; it may hold a password, so it is never printed.
    std::string postgres;
    store::StoreLimits limits;
    store::StoreHttpOptions http;
    // The record classes and their field types; the built-in default schema when empty.
    std::filesystem::path schemaFile;
    int relayMaxClientsPerAddress = 32;
    // --stats: the relay logs each connection's traffic as it ends.
    bool relayStats = false;
};

// Reads an environment variable; empty optional when unset.
using EnvironmentReader = std::function<std::optional<std::string>(const std::string& name)>;

// The process environment.
std::optional<std::string> ProcessEnvironment(const std::string& name);

// The options, or the reason they cannot be read in *error (naming the flag or variable).
std::optional<ServerOptions> ParseServerOptions(int argc, const char* const* argv,
                                                const EnvironmentReader& env, std::string* error);

// The text of --help.
std::string ServerUsage();

}  // namespace ew::server
