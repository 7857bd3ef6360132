// The save store reading its file. The first byte says what the rest is: even, the file's bytes as
// they lie on the disk (byte-order mark, Base64, cipher blocks); odd, the JSON text a store would
// encipher, so that mutations reach the decoding behind the cipher. The store must either take the
// file, holding unique non-empty keys and no log line, or keep it aside under another name with
// one log line and start empty; either way, what it writes back must read again as the same map.
// Crashes, sanitizer reports, exceptions and a broken rule are findings.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "foundation/Crypt.h"
#include "foundation/SaveDataBase.h"
#include "platform/device/HeadlessDevice.h"

namespace {

namespace fs = std::filesystem;
using namespace ew;
using Map = std::vector<std::pair<std::string, std::string>>;

void Require(bool condition) {
    if (!condition) std::abort();
}

// A save is flushed to the disk; in memory (tmpfs) that costs nothing, so more inputs run. The
// folder goes when the run ends.
const fs::path& DataFolder() {
    struct Folder {
        fs::path path;
        ~Folder() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    };
    static const Folder folder{
        (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
        ("ew_save_fuzz_" + std::to_string(::getpid()))};
    return folder.path;
}

HeadlessDevice& Device() {
    static HeadlessDevice device(ProductInfo{"Fuzz", "Store", "1"}, DataFolder());
    return device;
}

struct Opened {
    Map map;
    std::vector<std::string> log;
};

// Opens the store on the folder as it is and closes it again, which writes the file back.
Opened Open() {
    Opened o;
    SaveDataBase store(Device(), [&o](const std::string& line) { o.log.push_back(line); });
    for (const std::string& key : store.Keys()) o.map.emplace_back(key, store.GetString(key, ""));
    return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const fs::path& folder = DataFolder();
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "Fuzz.Store.savedata.json";
    {
        std::ofstream out(file, std::ios::binary);
        if (data[0] % 2 == 0) {
            out << rest;
        } else {
            out << "\xEF\xBB\xBF" << Crypt::Encrypt(rest);
        }
    }

    const Opened first = Open();
    if (first.log.empty()) {
        std::set<std::string> keys;
        for (const auto& [key, value] : first.map) Require(!key.empty() && keys.insert(key).second);
    } else {
        Require(first.log.size() == 1 && first.log[0].find("is unreadable") != std::string::npos);
        Require(first.map.empty());
        std::size_t kept = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with("Fuzz.Store.savedata.json.unreadable-")) ++kept;
        Require(kept == 1);
    }
    const Opened again = Open();
    Require(again.log.empty() && again.map == first.map);
    return 0;
}
