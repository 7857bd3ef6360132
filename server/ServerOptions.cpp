/*
 * Builds one ServerOptions from the built-in defaults, then environment variables, then
 * command-line flags, each layer overwriting the one before. A single table pairs a flag with its
 * variable and a function that checks and stores the text, so both sources obey the same ranges.
 * Parsing stops at the first bad value or unknown argument and returns the reason instead of
 * options. Once both sources are read, a missing data folder is derived from the user's
 * environment and, when serving, equal ports are refused.
 */
#include "ServerOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <vector>

namespace ew::server {

namespace {

// One setting: its flag, the end of its variable's name, and how its text is taken.
struct Setting {
    const char* flag;
    // Held without its prefix, which ParseServerOptions puts in front: "HOST" is looked up as
    // EMBERWALK_SERVER_HOST.
    const char* variable;
    // Returns false to refuse the text. The target may already be overwritten by then, so the
    // caller must drop the options on false.
    std::function<bool(const std::string&, ServerOptions&)> apply;
};

// Accepts the text only if the whole of it is one decimal number from min to max, both included;
// otherwise *out is left alone. from_chars takes no leading space or plus sign. As a port, "80x"
// fails because reading stops at the x, and "70000" because it does not fit 16 bits.
template <typename T>
bool ParseNumber(const std::string& text, T min, T max, T* out) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min ||
        value > max)
        return false;
    *out = value;
    return true;
}

bool ParsePort(const std::string& text, std::uint16_t* port) {
    // T is named because the literals are int while the target is 16 bits wide, so deduction would
    // find two types. Port 0 is refused.
    return ParseNumber<std::uint16_t>(text, 1, 65535, port);
}

const std::vector<Setting>& Settings() {
    // Built on the first call and kept until the process ends, so the pointer to an entry that
    // ParseServerOptions holds stays valid.
    static const std::vector<Setting> settings = {
        {"--host", "HOST",
         [](const std::string& v, ServerOptions& o) {
             o.host = v;
             return !v.empty();
         }},
        {"--relay-port", "RELAY_PORT",
         [](const std::string& v, ServerOptions& o) { return ParsePort(v, &o.relayPort); }},
        {"--http-port", "HTTP_PORT",
         [](const std::string& v, ServerOptions& o) { return ParsePort(v, &o.httpPort); }},
        {"--data-dir", "DATA_DIR",
         [](const std::string& v, ServerOptions& o) {
             o.dataDir = v;
             return !v.empty();
         }},
        {"--postgres", "POSTGRES",
         [](const std::string& v, ServerOptions& o) {
             o.postgres = v;
             return !v.empty();
         }},
        {"--max-body-bytes", "MAX_BODY_BYTES",
         [](const std::string& v, ServerOptions& o) {
             return ParseNumber<std::size_t>(v, 1024, std::size_t{64} << 20, &o.limits.maxBodyBytes);
         }},
        {"--max-find-limit", "MAX_FIND_LIMIT",
         [](const std::string& v, ServerOptions& o) {
             if (!ParseNumber(v, 1, 100000, &o.limits.maxFindLimit)) return false;
             // Keeps the default from exceeding the maximum: if the default were 100, a maximum of
             // 50 would lower it to 50, and 500 would leave it at 100.
             o.limits.defaultFindLimit = std::min(o.limits.defaultFindLimit, o.limits.maxFindLimit);
             return true;
         }},
        {"--max-events-per-batch", "MAX_EVENTS_PER_BATCH",
         [](const std::string& v, ServerOptions& o) {
             return ParseNumber(v, 1, 100000, &o.limits.maxEventsPerBatch);
         }},
        {"--schema", "SCHEMA",
         [](const std::string& v, ServerOptions& o) {
             o.schemaFile = v;
             return !v.empty();
         }},
        {"--registrations-per-minute", "REGISTRATIONS_PER_MINUTE",
         [](const std::string& v, ServerOptions& o) {
             int perMinute = 0;
             if (!ParseNumber(v, 1, 100000, &perMinute)) return false;
             o.http.registrationsPerMinute = perMinute;
             return true;
         }},
        {"--http-max-connections", "HTTP_MAX_CONNECTIONS",
         [](const std::string& v, ServerOptions& o) {
             return ParseNumber(v, 1, 100000, &o.http.front.maxConnections);
         }},
        {"--http-max-per-address", "HTTP_MAX_PER_ADDRESS",
         [](const std::string& v, ServerOptions& o) {
             return ParseNumber(v, 0, 100000, &o.http.front.maxConnectionsPerAddress);
         }},
        {"--http-request-timeout-ms", "HTTP_REQUEST_TIMEOUT_MS",
         [](const std::string& v, ServerOptions& o) {
             return ParseNumber(v, 100, 600000, &o.http.front.requestTimeoutMs);
         }},
        {"--http-idle-timeout-ms", "HTTP_IDLE_TIMEOUT_MS",
         [](const std::string& v, ServerOptions& o) {
             return ParseNumber(v, 100, 600000, &o.http.front.idleTimeoutMs);
         }},
        {"--relay-max-per-address", "RELAY_MAX_PER_ADDRESS",
         [](const std::string& v, ServerOptions& o) {
             return ParseNumber(v, 0, 4000, &o.relayMaxClientsPerAddress);
         }},
    };
    return settings;
}

// An empty or relative XDG_DATA_HOME is passed over in favour of HOME, so a relative one cannot
// tie the folder to the working directory. With HOME=/home/ember and no XDG_DATA_HOME the result
// is /home/ember/.local/share/emberwalk-server.
std::optional<std::filesystem::path> DefaultDataDir(const EnvironmentReader& env) {
    const auto xdg = env("XDG_DATA_HOME");
    if (xdg && !xdg->empty() && std::filesystem::path(*xdg).is_absolute())
        return std::filesystem::path(*xdg) / "emberwalk-server";
    const auto home = env("HOME");
    if (home && !home->empty()) return std::filesystem::path(*home) / ".local" / "share" / "emberwalk-server";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ProcessEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    // Copied, since getenv points into storage owned by the environment. A variable set to nothing
    // comes back as an empty string, not as unset.
    return std::string(value);
}

std::optional<ServerOptions> ParseServerOptions(int argc, const char* const* argv,
                                                const EnvironmentReader& env, std::string* error) {
    ServerOptions options;
    int first = 1;
    if (argc > 1 && std::string(argv[1]) == "analytics-report") {
        options.command = ServerCommand::AnalyticsReport;
        first = 2;
    }
    // The environment first, then the flags over it.
    for (const auto& setting : Settings()) {
        const std::string name = std::string("EMBERWALK_SERVER_") + setting.variable;
        if (const auto value = env(name)) {
            // Runs before the flags are looked at, so a bad or empty variable also stops --help
            // and analytics-report, and a good flag cannot rescue it.
            if (!setting.apply(*value, options)) {
                *error = name + ": bad value";
                return std::nullopt;
            }
        }
    }
    for (int i = first; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            // Returns at once: later arguments go unread and the data folder is not worked out, so
            // dataDir may still be empty.
            options.command = ServerCommand::Help;
            return options;
        }
        // Takes no value, so it has no table entry. Under analytics-report it falls through to the
        // lookup and is refused as unknown.
        if (arg == "--stats" && options.command == ServerCommand::Serve) {
            options.relayStats = true;
            continue;
        }
        const Setting* found = nullptr;
        std::string value;
        for (const auto& setting : Settings()) {
            const std::string flag = setting.flag;
            if (arg == flag) {
                if (i + 1 >= argc) {
                    *error = flag + " needs a value";
                    return std::nullopt;
                }
                found = &setting;
                // Takes the next argument whatever it looks like and steps past it: "--host
                // --stats" makes the host "--stats".
                value = argv[++i];
            } else if (arg.rfind(flag + "=", 0) == 0) {
                found = &setting;
                // In "--relay-port=5000" the flag is 12 characters long, so the value starts at
                // index 13. Nothing after the equals sign gives an empty value, which apply
                // refuses.
                value = arg.substr(flag.size() + 1);
            }
            if (found) break;
        }
        if (!found) {
            *error = "unknown argument '" + arg + "' (see --help)";
            return std::nullopt;
        }
        // Only flags are held to this; variables for other settings have already been applied and
        // need only be valid.
        if (options.command == ServerCommand::AnalyticsReport && std::string(found->flag) != "--data-dir") {
            *error = "analytics-report takes only --data-dir";
            return std::nullopt;
        }
        if (!found->apply(value, options)) {
            *error = std::string(found->flag) + ": bad value";
            return std::nullopt;
        }
    }
    if (options.dataDir.empty()) {
        const auto dir = DefaultDataDir(env);
        if (!dir) {
            *error = "no data folder: set --data-dir, EMBERWALK_SERVER_DATA_DIR, XDG_DATA_HOME or HOME";
            return std::nullopt;
        }
        options.dataDir = *dir;
    }
    // Checked last because each port may come from a different source: --relay-port 47101 alone
    // clashes with the default HTTP port.
    if (options.relayPort == options.httpPort && options.command == ServerCommand::Serve) {
        *error = "the relay and HTTP ports must differ";
        return std::nullopt;
    }
    return options;
}

// The defaults are typed in by hand, so a change to a flag in Settings or to an initial value in
// ServerOptions needs the same change here.
std::string ServerUsage() {
    return "usage: emberwalk-server [OPTIONS]\n"
           "       emberwalk-server analytics-report [--data-dir DIR]\n"
           "\n"
           "Runs the room relay (UDP) and the record store with the analytics sink (HTTP) until SIGTERM\n"
           "or SIGINT. analytics-report prints the number of analytics events per token and exits.\n"
           "Every option can also be set in the environment as EMBERWALK_SERVER_<NAME>; a flag wins.\n"
           "\n"
           "  --host ADDR                 address to listen on (HOST; default 127.0.0.1)\n"
           "  --relay-port N              UDP port of the room relay (RELAY_PORT; default 47100)\n"
           "  --http-port N               TCP port of the store and analytics (HTTP_PORT; default 47101)\n"
           "  --data-dir DIR              where the SQLite file lives (DATA_DIR; default\n"
           "                              $XDG_DATA_HOME/emberwalk-server or "
           "~/.local/share/emberwalk-server)\n"
           "  --postgres CONNINFO         PostgreSQL storage (POSTGRES); not built in this version\n"
           "  --max-body-bytes N          largest request body (MAX_BODY_BYTES; default 65536)\n"
           "  --max-find-limit N          most records one find returns (MAX_FIND_LIMIT; default 1000)\n"
           "  --max-events-per-batch N    most analytics events in one batch (MAX_EVENTS_PER_BATCH; default "
           "500)\n"
           "  --schema FILE               record classes and field types, JSON (SCHEMA; default: "
           "ScoreRanking)\n"
           "  --registrations-per-minute N  installations one address may register "
           "(REGISTRATIONS_PER_MINUTE;\n"
           "                              default 30)\n"
           "  --http-max-connections N    HTTP connections at once (HTTP_MAX_CONNECTIONS; default 4096)\n"
           "  --http-max-per-address N    HTTP connections from one address, 0 no cap "
           "(HTTP_MAX_PER_ADDRESS;\n"
           "                              default 64)\n"
           "  --http-request-timeout-ms N  time for a whole request to arrive (HTTP_REQUEST_TIMEOUT_MS;\n"
           "                              default 10000)\n"
           "  --http-idle-timeout-ms N    keep-alive time between requests (HTTP_IDLE_TIMEOUT_MS; default "
           "5000)\n"
           "  --relay-max-per-address N   relay connections from one address, 0 no cap "
           "(RELAY_MAX_PER_ADDRESS;\n"
           "                              default 32)\n"
           "  --stats                     the relay logs each connection's messages and bytes as it ends\n"
           "  --help                      this text\n";
}

}  // namespace ew::server
