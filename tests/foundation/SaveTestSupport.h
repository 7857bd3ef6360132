#pragma once
// What the save store tests share: a fresh data folder with a headless device on a fixed clock, the
// lines the store logs, the save file's raw bytes and its deciphered JSON, and a record type with
// the member kinds the game stores.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Crypt.h"
#include "foundation/SaveDataBase.h"
#include "foundation/Serialization.h"
#include "platform/device/FixedClock.h"
#include "platform/device/HeadlessDevice.h"

namespace ew::test {

inline constexpr const char* kSaveFileName = "Ember Co.Walker.savedata.json";
inline constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";
inline constexpr const char* kClockUtc = "2026-12-22T09:30:05Z";
inline constexpr const char* kClockStamp = "20261222T093005Z";

// A record with every member kind of the stored catalogues, members in declaration order.
struct Character {
    int _charNo = 0;
    std::string _charName;
    bool _unlockState = false;
    friend bool operator==(const Character&, const Character&) = default;
};
inline void to_json(OrderedJson& j, const Character& c) {
    j = OrderedJson{{"_charNo", c._charNo}, {"_charName", c._charName}, {"_unlockState", c._unlockState}};
}
inline void from_json(const OrderedJson& j, Character& c) {
    j.at("_charNo").get_to(c._charNo);
    j.at("_charName").get_to(c._charName);
    j.at("_unlockState").get_to(c._unlockState);
}

class SaveFolder : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        folder_ =
            std::filesystem::path(testing::TempDir()) / ("ew_save_" + name + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
        device_ = std::make_unique<HeadlessDevice>(ProductInfo{"Ember Co", "Walker", "1.0"}, folder_);
        device_->SetClock(std::make_unique<FixedClock>(kClockUtc, 20261222));
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::unique_ptr<SaveDataBase> Open() {
        return std::make_unique<SaveDataBase>(*device_,
                                              [this](const std::string& line) { log_.push_back(line); });
    }
    std::filesystem::path SaveFile() const { return folder_ / kSaveFileName; }
    std::string ReadFile(const std::filesystem::path& file) const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteSaveFile(const std::string& bytes) const {
        std::ofstream(SaveFile(), std::ios::binary) << bytes;
    }
    // A save file holding json, as the game writes it (withMark) or without the byte-order mark.
    void WriteSaveJson(const std::string& json, bool withMark = true) const {
        WriteSaveFile((withMark ? std::string(kByteOrderMark) : std::string()) + Crypt::Encrypt(json));
    }
    // The save file deciphered, without its byte-order mark and the zero bytes of its padding.
    std::string SavedJson() const {
        std::string bytes = ReadFile(SaveFile());
        EXPECT_EQ(bytes.rfind(kByteOrderMark, 0), 0u) << "the file starts without the byte-order mark";
        std::string json = Crypt::Decrypt(bytes.substr(3));
        while (!json.empty() && json.back() == '\0') json.pop_back();
        return json;
    }
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path folder_;
    std::unique_ptr<HeadlessDevice> device_;
    std::vector<std::string> log_;
};

}  // namespace ew::test
