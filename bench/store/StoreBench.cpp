// The ranking's two queries over 1,000,000 "ScoreRanking" records, as the store answers them
// (SQLite, one index per field) and as Redis sorted sets would: the top ten by score (ties by name)
// and a player's own rank (the number of scores above it). The benchmark starts its own
// redis-server on a free port in a temporary folder and stops it at the end; without one the Redis
// cases are skipped. The store is measured in-process and through its HTTP front on loopback.
// EMBERWALK_STORE_BENCH_RECORDS sets another record count.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "HttpClient.h"
#include "RespClient.h"
#include "store/SqliteRecordStore.h"
#include "store/StoreHttpServer.h"

extern char** environ;

namespace {

using namespace ew::store;
namespace fs = std::filesystem;

constexpr const char* kClass = "ScoreRanking";
constexpr const char* kRedisKey = "ranking";
constexpr std::int64_t kMaxScore = 100'000;

struct Data {
    fs::path folder;
    std::unique_ptr<SqliteRecordStore> store;
    std::unique_ptr<StoreHttpServer> http;  // the store as the game reaches it
    Installation key;
    pid_t redisPid = -1;
    std::unique_ptr<ew::bench::RespClient> redis;
    std::int64_t highScore = 0;  // the score of the tenth player: few above it
    std::int64_t medianScore = kMaxScore / 2;
};

Data& TheData() {
    static Data data;
    return data;
}

std::int64_t RecordCount() {
    const char* text = std::getenv("EMBERWALK_STORE_BENCH_RECORDS");
    return text ? std::max<std::int64_t>(10, std::atoll(text)) : 1'000'000;
}

std::string PlayerName(std::int64_t i) {
    return "player" + std::to_string(i);
}

std::uint16_t FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same scores for both stores: uniform in 0 .. kMaxScore - 1, so many ties and some zeros.
std::vector<std::int64_t> Scores(std::int64_t n) {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<std::int64_t> score(0, kMaxScore - 1);
    std::vector<std::int64_t> scores(static_cast<std::size_t>(n));
    for (auto& s : scores) s = score(random);
    return scores;
}

void FillStore(Data& data, const std::vector<std::int64_t>& scores) {
    const auto start = std::chrono::steady_clock::now();
    data.store = std::make_unique<SqliteRecordStore>(data.folder / "store.sqlite3", StoreLimits{});
    constexpr std::size_t kBatch = 10'000;
    std::vector<RecordWrite> writes;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        RecordWrite w;
        w.fields = {{"cloak", std::int64_t(i % 36)},
                    {"playername", PlayerName(static_cast<std::int64_t>(i))},
                    {"score", scores[i]}};
        writes.push_back(std::move(w));
        if (writes.size() == kBatch || i + 1 == scores.size()) {
            data.store->CreateMany(kClass, writes, "bench");
            writes.clear();
        }
    }
    std::fprintf(stderr, "store_bench: %zu records into SQLite in %.1f s\n", scores.size(),
                 SecondsSince(start));
}

bool StartRedis(Data& data, const std::vector<std::int64_t>& scores) {
    const std::uint16_t port = FreePort();
    const std::string portText = std::to_string(port);
    const std::string dir = (data.folder / "redis").string();
    fs::create_directories(dir);
    std::vector<std::string> args{
        "redis-server", "--port", portText, "--bind",     "127.0.0.1", "--save",      "",  "--appendonly",
        "no",           "--dir",  dir,      "--loglevel", "warning",   "--daemonize", "no"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&data.redisPid, "redis-server", nullptr, nullptr, argv.data(), environ) != 0) {
        data.redisPid = -1;
        return false;
    }
    for (int attempt = 0; attempt < 500 && !data.redis; ++attempt) {
        try {
            data.redis = std::make_unique<ew::bench::RespClient>(port);
        } catch (const std::exception&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    if (!data.redis) return false;
    const auto start = std::chrono::steady_clock::now();
    // Scores are stored negated: ascending order is then score down, and equal scores come in
    // member order, which is the name order the ranking wants.
    constexpr std::size_t kPairs = 1000;
    std::size_t commands = 0;
    for (std::size_t i = 0; i < scores.size(); i += kPairs) {
        std::vector<std::string> zadd{"ZADD", kRedisKey};
        for (std::size_t j = i; j < std::min(scores.size(), i + kPairs); ++j) {
            zadd.push_back(std::to_string(-scores[j]));
            zadd.push_back(PlayerName(static_cast<std::int64_t>(j)));
        }
        data.redis->Append(zadd);
        ++commands;
    }
    data.redis->Flush();
    for (std::size_t i = 0; i < commands; ++i) data.redis->Read();
    std::fprintf(stderr, "store_bench: %zu records into Redis in %.1f s\n", scores.size(),
                 SecondsSince(start));
    return true;
}

void StopRedis(Data& data) {
    if (data.redis) {
        try {
            data.redis->Call({"SHUTDOWN", "NOSAVE"});
        } catch (const std::exception&) {
            // The server closes the connection as it goes.
        }
        data.redis.reset();
    }
    if (data.redisPid > 0) {
        for (int i = 0; i < 200 && ::waitpid(data.redisPid, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (::kill(data.redisPid, 0) == 0) {
            ::kill(data.redisPid, SIGKILL);
            ::waitpid(data.redisPid, nullptr, 0);
        }
    }
}

FindQuery TopTenQuery() {
    FindQuery query;
    query.where.push_back({"score", CompareOp::Greater, std::int64_t{0}});
    query.order = {{"score", true}, {"playername", false}};
    query.limit = 10;
    return query;
}

FindQuery AboveQuery(std::int64_t score) {
    FindQuery query;
    query.where.push_back({"score", CompareOp::Greater, score});
    return query;
}

void BM_SqliteTopTen(benchmark::State& state) {
    auto& store = *TheData().store;
    const FindQuery query = TopTenQuery();
    for (auto _ : state) benchmark::DoNotOptimize(store.Find(kClass, query));
}
BENCHMARK(BM_SqliteTopTen)->Unit(benchmark::kMicrosecond);

// Argument 0: a player in the top ten; 1: a player in the middle (half the records above).
void BM_SqliteOwnRank(benchmark::State& state) {
    auto& data = TheData();
    const FindQuery query = AboveQuery(state.range(0) == 0 ? data.highScore : data.medianScore);
    std::int64_t above = 0;
    for (auto _ : state) benchmark::DoNotOptimize(above = data.store->Count(kClass, query));
    state.counters["above"] = static_cast<double>(above);
}
BENCHMARK(BM_SqliteOwnRank)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same two queries through the store's HTTP front on loopback, on one kept connection: what
// compares with Redis, which is always a round trip away. The last argument picks the client:
// 0 is cpp-httplib, as the game's cloud clients ask (it writes a request's head and its body with
// two sends, so the server wakes twice); 1 writes each request with one send, as the Redis client
// does.
void RunStoreHttp(benchmark::State& state, bool oneSend, const std::string& path, const std::string& body) {
    auto& data = TheData();
    const std::vector<std::pair<std::string, std::string>> headers{{kInstallationHeader, data.key.id},
                                                                   {kTokenHeader, data.key.token}};
    if (oneSend) {
        ew::bench::HttpClient client(data.http->Port());
        for (auto _ : state)
            if (client.Call("POST", path, headers, body).status != 200)
                state.SkipWithError("the store did not answer");
        return;
    }
    httplib::Client client("http://127.0.0.1:" + std::to_string(data.http->Port()));
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    const httplib::Headers httplibHeaders(headers.begin(), headers.end());
    for (auto _ : state) {
        const auto result = client.Post(path, httplibHeaders, body, "application/json");
        if (!result || result->status != 200) state.SkipWithError("the store did not answer");
    }
}

void BM_StoreHttpTopTen(benchmark::State& state) {
    RunStoreHttp(state, state.range(0) == 1, "/classes/ScoreRanking/find",
                 R"({"where": [{"field": "score", "op": "gt", "value": 0}],
        "order": [{"field": "score", "desc": true}, {"field": "playername"}], "limit": 10})");
}
BENCHMARK(BM_StoreHttpTopTen)->ArgName("oneSend")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// First argument as BM_SqliteOwnRank's.
void BM_StoreHttpOwnRank(benchmark::State& state) {
    const std::int64_t score = state.range(0) == 0 ? TheData().highScore : TheData().medianScore;
    RunStoreHttp(state, state.range(1) == 1, "/classes/ScoreRanking/count",
                 R"({"where": [{"field": "score", "op": "gt", "value": )" + std::to_string(score) + "}]}");
}
BENCHMARK(BM_StoreHttpOwnRank)
    ->ArgNames({"middle", "oneSend"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// A health check among slow clients: argument 0 of them, or 200 spread over ten loopback addresses
// (127.0.0.2 ...), each part-way through a request head and sending one more byte a second. The
// answer's latency, mean and worst, is what a well-behaved client sees while they hang on.
void BM_StoreHttpHealthAmongSlowClients(benchmark::State& state) {
    auto& data = TheData();
    const int slowCount = static_cast<int>(state.range(0));
    std::vector<int> slow;
    for (int i = 0; i < slowCount; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 2 + static_cast<std::uint32_t>(i / 20));
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(data.http->Port());
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
            ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            ::close(fd);
            continue;
        }
        ::send(fd, "POST /installations HTTP/1.1\r\n", 31, MSG_NOSIGNAL);
        slow.push_back(fd);
    }
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        while (!done) {
            for (int fd : slow) ::send(fd, "X", 1, MSG_NOSIGNAL);
            for (int i = 0; i < 100 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    httplib::Client client("http://127.0.0.1:" + std::to_string(data.http->Port()));
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    double worst = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto result = client.Get("/health");
        worst = std::max(worst, SecondsSince(start));
        if (!result || result->status != 200) state.SkipWithError("the store did not answer");
    }
    done = true;
    trickle.join();
    for (int fd : slow) ::close(fd);
    state.counters["slow"] = static_cast<double>(slow.size());
    state.counters["worst_ms"] = worst * 1000;
}
BENCHMARK(BM_StoreHttpHealthAmongSlowClients)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_RedisTopTen(benchmark::State& state) {
    auto& data = TheData();
    if (!data.redis) {
        state.SkipWithError("no redis-server");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(
            data.redis->Call({"ZRANGEBYSCORE", kRedisKey, "-inf", "(0", "WITHSCORES", "LIMIT", "0", "10"}));
}
BENCHMARK(BM_RedisTopTen)->Unit(benchmark::kMicrosecond);

void BM_RedisOwnRank(benchmark::State& state) {
    auto& data = TheData();
    if (!data.redis) {
        state.SkipWithError("no redis-server");
        return;
    }
    const std::int64_t score = state.range(0) == 0 ? data.highScore : data.medianScore;
    const std::vector<std::string> command{"ZCOUNT", kRedisKey, "-inf", "(" + std::to_string(-score)};
    std::int64_t above = 0;
    for (auto _ : state) benchmark::DoNotOptimize(above = data.redis->Call(command).integer);
    state.counters["above"] = static_cast<double>(above);
}
BENCHMARK(BM_RedisOwnRank)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Data& data = TheData();
    std::random_device entropy;
    data.folder = fs::temp_directory_path() / ("ew-store-bench-" + std::to_string(entropy()));
    fs::create_directories(data.folder);
    const auto scores = Scores(RecordCount());
    FillStore(data, scores);
    const auto top = data.store->Find(kClass, TopTenQuery());
    for (const auto& [name, value] :
         top.empty() ? std::vector<std::pair<std::string, FieldValue>>{} : top.back().fields)
        if (name == "score") data.highScore = std::get<std::int64_t>(value);
    data.key = data.store->RegisterInstallation();
    data.http = std::make_unique<StoreHttpServer>(*data.store, StoreLimits{});
    std::string error;
    if (!data.http->Start("127.0.0.1", 0, &error)) {
        std::fprintf(stderr, "store_bench: %s\n", error.c_str());
        return 1;
    }
    if (!StartRedis(data, scores))
        std::fprintf(stderr, "store_bench: no redis-server; its cases are skipped\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    StopRedis(data);
    data.http.reset();
    data.store.reset();
    std::error_code ignored;
    fs::remove_all(data.folder, ignored);
    return 0;
}
