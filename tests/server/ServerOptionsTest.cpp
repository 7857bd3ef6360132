/*
 * Checks how command line, environment and defaults combine into ServerOptions. The local Parse
 * runs ParseServerOptions on a given argument list, with a map in place of the environment, so the
 * variables looked up are those the test lists. Flags beat variables and variables beat defaults;
 * a refused value gives no options and an error text that names its source.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "ServerOptions.h"

namespace ew::server {
namespace {

using Env = std::map<std::string, std::string>;

std::optional<ServerOptions> Parse(std::vector<const char*> args, const Env& env, std::string* error) {
    // ParseServerOptions gets its arguments as main would, with the program name first, so the
    // tests list just what follows it.
    args.insert(args.begin(), "emberwalk-server");
    return ParseServerOptions(
        static_cast<int>(args.size()), args.data(),
        [&](const std::string& name) -> std::optional<std::string> {
            const auto found = env.find(name);
            // An unset variable is nullopt, which keeps it apart from one set to an empty value.
            if (found == env.end()) return std::nullopt;
            return found->second;
        },
        error);
}

TEST(ServerOptions, NoConfigurationMeansLoopbackAndTheUsersDataHome) {
    std::string error;
    const auto o = Parse({}, {{"HOME", "/home/ann"}}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->command, ServerCommand::Serve);
    EXPECT_EQ(o->host, "127.0.0.1");
    EXPECT_EQ(o->relayPort, 47100);
    EXPECT_EQ(o->httpPort, 47101);
    EXPECT_EQ(o->dataDir, "/home/ann/.local/share/emberwalk-server");
    EXPECT_TRUE(o->postgres.empty());

    // XDG_DATA_HOME goes before HOME when both are set, and only the program's folder name is
    // added to it.
    const auto xdg = Parse({}, {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/data"}}, &error);
    ASSERT_TRUE(xdg);
    EXPECT_EQ(xdg->dataDir, "/data/emberwalk-server");
    // A relative XDG_DATA_HOME is to be ignored.
    EXPECT_EQ(Parse({}, {{"HOME", "/h"}, {"XDG_DATA_HOME", "rel"}}, &error)->dataDir,
              "/h/.local/share/emberwalk-server");
    // With neither variable there is nothing to build a default folder from, so parsing fails and
    // does not pick one.
    EXPECT_FALSE(Parse({}, {}, &error));
    EXPECT_NE(error.find("no data folder"), std::string::npos);
}

TEST(ServerOptions, FlagsWinOverTheEnvironment) {
    const Env env{{"HOME", "/h"},
                  {"EMBERWALK_SERVER_HOST", "0.0.0.0"},
                  {"EMBERWALK_SERVER_HTTP_PORT", "8000"},
                  {"EMBERWALK_SERVER_RELAY_PORT", "8001"},
                  {"EMBERWALK_SERVER_DATA_DIR", "/env"},
                  {"EMBERWALK_SERVER_MAX_FIND_LIMIT", "50"},
                  {"EMBERWALK_SERVER_POSTGRES", "host=db password=secret"}};
    std::string error;
    const auto fromEnv = Parse({}, env, &error);
    ASSERT_TRUE(fromEnv) << error;
    EXPECT_EQ(fromEnv->host, "0.0.0.0");
    EXPECT_EQ(fromEnv->httpPort, 8000);
    EXPECT_EQ(fromEnv->relayPort, 8001);
    EXPECT_EQ(fromEnv->dataDir, "/env");
    EXPECT_EQ(fromEnv->limits.maxFindLimit, 50);
    // Nothing sets the default limit here, yet it comes out at 50 along with the maximum, so it
    // stays within it.
    EXPECT_EQ(fromEnv->limits.defaultFindLimit, 50);
    EXPECT_EQ(fromEnv->postgres, "host=db password=secret");

    // Both spellings are used: a value as the next argument and one after an equals sign. No flag
    // gives the relay port, so it stays at the variable's 8001.
    const auto flags =
        Parse({"--http-port", "9000", "--data-dir=/flag", "--max-body-bytes", "2048"}, env, &error);
    ASSERT_TRUE(flags) << error;
    EXPECT_EQ(flags->httpPort, 9000);
    EXPECT_EQ(flags->relayPort, 8001);
    EXPECT_EQ(flags->dataDir, "/flag");
    EXPECT_EQ(flags->limits.maxBodyBytes, 2048u);
}

TEST(ServerOptions, AbuseLimitsHaveDefaultsAndTakeFlagsAndVariables) {
    std::string error;
    const auto defaults = Parse({}, {{"HOME", "/h"}}, &error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_TRUE(defaults->schemaFile.empty());
    EXPECT_EQ(defaults->http.registrationsPerMinute, 30);
    EXPECT_EQ(defaults->http.front.maxConnectionsPerAddress, 64);
    EXPECT_EQ(defaults->relayMaxClientsPerAddress, 32);

    const auto set = Parse(
        {"--schema", "/etc/schema.json", "--registrations-per-minute", "5", "--http-max-connections", "100",
         "--http-max-per-address", "0", "--http-request-timeout-ms", "2000", "--http-idle-timeout-ms=700"},
        {{"HOME", "/h"}, {"EMBERWALK_SERVER_RELAY_MAX_PER_ADDRESS", "4"}}, &error);
    ASSERT_TRUE(set) << error;
    EXPECT_EQ(set->schemaFile, "/etc/schema.json");
    EXPECT_EQ(set->http.registrationsPerMinute, 5);
    EXPECT_EQ(set->http.front.maxConnections, 100);
    // 0 is accepted for the limit per address, while BadValuesNameTheirFlagOrVariable expects 0 to
    // be refused for the total.
    EXPECT_EQ(set->http.front.maxConnectionsPerAddress, 0);
    EXPECT_EQ(set->http.front.requestTimeoutMs, 2000);
    EXPECT_EQ(set->http.front.idleTimeoutMs, 700);
    EXPECT_EQ(set->relayMaxClientsPerAddress, 4);
}

TEST(ServerOptions, BadValuesNameTheirFlagOrVariable) {
    struct Case {
        std::vector<const char*> args;
        Env env;
        const char* message;
    };
    // The first two port rows sit just outside 1 to 65535, and 12x shows that digits followed by
    // other characters do not pass as a number. 47100 is a good port in itself and is refused
    // because the relay port already defaults to it.
    const Case cases[] = {
        {{"--http-port", "0"}, {}, "--http-port: bad value"},
        {{"--http-port", "65536"}, {}, "--http-port: bad value"},
        {{"--relay-port", "12x"}, {}, "--relay-port: bad value"},
        {{"--max-body-bytes", "10"}, {}, "--max-body-bytes: bad value"},
        {{"--http-port"}, {}, "--http-port needs a value"},
        {{"--registrations-per-minute", "0"}, {}, "--registrations-per-minute: bad value"},
        {{"--http-max-connections", "0"}, {}, "--http-max-connections: bad value"},
        {{"--http-request-timeout-ms", "99"}, {}, "--http-request-timeout-ms: bad value"},
        {{"--relay-max-per-address", "-1"}, {}, "--relay-max-per-address: bad value"},
        {{"--frobnicate"}, {}, "unknown argument '--frobnicate'"},
        {{}, {{"EMBERWALK_SERVER_HTTP_PORT", "-1"}}, "EMBERWALK_SERVER_HTTP_PORT: bad value"},
        {{"--http-port", "47100"}, {}, "ports must differ"},
        {{"analytics-report", "--http-port", "1"}, {}, "analytics-report takes only --data-dir"},
    };
    for (const auto& c : cases) {
        Env env = c.env;
        // HOME is set so that a missing data folder cannot be the error reported in place of the
        // row's own.
        env["HOME"] = "/h";
        std::string error;
        EXPECT_FALSE(Parse(c.args, env, &error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(ServerOptions, AnalyticsReportTakesADataDir) {
    std::string error;
    const auto o = Parse({"analytics-report", "--data-dir", "/d"}, {{"HOME", "/h"}}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->command, ServerCommand::AnalyticsReport);
    EXPECT_EQ(o->dataDir, "/d");
    // Help comes back as a command in the options, not as an error.
    EXPECT_EQ(Parse({"--help"}, {{"HOME", "/h"}}, &error)->command, ServerCommand::Help);
}

}  // namespace
}  // namespace ew::server
