#pragma once
// A record store with its HTTP front on a loopback port, over a SQLite file in a fresh temporary
// folder that goes with it. Stop and Start again on the same port: what was stored stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "store/SqliteRecordStore.h"
#include "store/StoreHttpServer.h"

namespace ew::test {

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class TestFolder {
public:
    TestFolder() {
        std::random_device entropy;
        path_ = std::filesystem::temp_directory_path() / ("ew-store-test-" + std::to_string(entropy()));
        std::filesystem::create_directories(path_);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    ~TestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class TestStoreServer {
public:
    explicit TestStoreServer(store::StoreLimits limits = {},
                             store::StoreSchema schema = store::DefaultSchema(),
                             store::StoreHttpOptions options = {})
        : limits_(limits), schema_(std::move(schema)), options_(options) {
        Start();
    }

    // port 0: any free port the first time, the same one after a Stop.
    void Start() {
        store_ =
            std::make_unique<store::SqliteRecordStore>(folder_.path() / "store.sqlite3", limits_, schema_);
        http_ = std::make_unique<store::StoreHttpServer>(*store_, limits_, options_);
        std::string error;
        ASSERT_TRUE(http_->Start("127.0.0.1", port_, &error)) << error;
        port_ = http_->Port();
    }
    void Stop() {
        http_.reset();
        store_.reset();
    }

    std::uint16_t port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    store::RecordStore& store() { return *store_; }
    const std::filesystem::path& folder() const { return folder_.path(); }

private:
    TestFolder folder_;
    store::StoreLimits limits_;
    store::StoreSchema schema_;
    store::StoreHttpOptions options_;
    std::unique_ptr<store::SqliteRecordStore> store_;
    std::unique_ptr<store::StoreHttpServer> http_;
    std::uint16_t port_ = 0;
};

}  // namespace ew::test
