/*
 * Exercises the headless and the SDL-backed device through the same product data and one shared
 * table of URLs. The headless one is checked for what it records, its folder, its replaceable
 * clock and its repeatable random numbers, and then as the device owned by a world system. The
 * SDL-backed one is checked for where its data folder lands and for what it refuses. Each test
 * works below its own temporary folder, and the SDL tests also redirect an environment variable
 * that has to be put back afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/device/Calendar.h"
#include "platform/device/DeviceService.h"
#include "platform/device/FixedClock.h"
#include "platform/device/HeadlessDevice.h"
#include "platform/device/PlatformDevice.h"

namespace ew {
namespace {

namespace fs = std::filesystem;

// The tests compare these texts literally and search paths and error messages for the product
// name, so change both together.
const ProductInfo kProduct{"Test Company", "TestProduct", "1.2.3"};

// A fresh folder per test, removed afterwards.
class DeviceTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests that run in parallel out of each other's
        // folders.
        folder_ = fs::temp_directory_path() /
                  ("ew_device_" + std::string(test->name()) + "_" + std::to_string(::getpid()));
        // Clears what an interrupted run may have left. The folder is then absent, not empty, so
        // whoever needs it has to create it.
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

struct UrlCase {
    // A std::string and not a C string, because one case holds a NUL character in its middle.
    std::string url;
    bool accepted;
};

const std::vector<UrlCase>& UrlCases() {
    // The NUL case needs its explicit length of 22, which is 20 characters of address plus the NUL
    // and the x; without it the text would end at the NUL and become an acceptable address. The
    // last case has 2120 ordinary characters, so only its length can get it refused.
    static const std::vector<UrlCase> cases = {
        {"https://example.com", true},
        {"http://example.com/path/to?q=1&r=two#frag", true},
        {"https://example.com:8080/", true},
        {"HTTPS://Example.COM/a%20b", true},
        {"https://[2001:db8::1]:443/x", true},
        {"https://sub.example.co.uk./", true},
        {"https://example.com/(a)!$'*+,;=~_-.@:", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,hello", false},
        {"ftp://example.com/", false},
        {"mailto:someone@example.com", false},
        {"http:/example.com", false},
        {"https:example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://:80/", false},
        {"https://exa mple.com", false},
        {" https://example.com", false},
        {"https://example.com ", false},
        {"https://example.com/a b", false},
        {"https://example.com/a\\b", false},
        {"https://example.com/<script>", false},
        {"https://example.com/\n", false},
        {"https://example.com/\tx", false},
        {std::string("https://example.com/\0x", 22), false},
        {"https://example.com/\x7f", false},
        {"https://example.com/\xc3\xa9", false},
        {"https://user@example.com/", false},
        {"https://example.com\\@evil.example/", false},
        {"https://example.com/\"quoted\"", false},
        {"https://example.com:99999/", false},
        {"https://example.com:/", false},
        {"https://example.com:8a/", false},
        {"https://exa..mple.com/", false},
        {"https://-example.com/", false},
        {"https://[::1/", false},
        {"https://example.com/%zz", false},
        {"https://example.com/%4", false},
        {"https://example.com/" + std::string(2100, 'a'), false},
    };
    return cases;
}

TEST_F(DeviceTest, HeadlessDeviceRecordsOnlyAcceptedUrls) {
    HeadlessDevice device(kProduct, folder_);
    std::vector<std::string> expected;
    for (const auto& c : UrlCases()) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(device.OpenUrl(c.url), c.accepted);
        if (c.accepted) expected.push_back(c.url);
    }
    // Compares order and exact spelling too: the address with the upper-case scheme must be
    // recorded unchanged, and refused ones must leave no trace.
    EXPECT_EQ(device.OpenedUrls(), expected);
}

TEST_F(DeviceTest, HeadlessDeviceUsesTheGivenFolderNamesAndClock) {
    // None of these levels exists yet, so the constructor has to create the whole chain.
    const fs::path data = folder_ / "nested" / "data";
    HeadlessDevice device(kProduct, data);
    EXPECT_EQ(device.DataDirectory(), data);
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_EQ(device.CompanyName(), "Test Company");
    EXPECT_EQ(device.ProductName(), "TestProduct");
    EXPECT_EQ(device.VersionText(), "1.2.3");

    auto clock = std::make_unique<FixedClock>("2026-12-22T09:30:00Z", 20261223);
    // Taken before the move, since the pointer is empty afterwards. The clock object itself stays
    // where it is, so the reference lets the test move the time of a clock the device now owns.
    FixedClock& fixed = *clock;
    device.SetClock(std::move(clock));
    EXPECT_EQ(device.UtcTicks(), ParseUtcTicks("2026-12-22T09:30:00Z"));
    // The local date was set a day ahead of the UTC one, so a date worked out from the ticks would
    // not match.
    EXPECT_EQ(device.LocalDate(), 20261223);
    fixed.Advance(86'400);
    EXPECT_EQ(device.LocalDate(), 20261224);
    EXPECT_THROW(device.SetClock(nullptr), std::invalid_argument);
    EXPECT_THROW(HeadlessDevice(kProduct, fs::path()), std::invalid_argument);
}

TEST_F(DeviceTest, HeadlessRunsRepeatTheirRandomNumbers) {
    HeadlessDevice a(kProduct, folder_ / "a");
    HeadlessDevice b(kProduct, folder_ / "b");
    // Neither device is given a seed, so equal values mean that both start from the same fixed
    // state.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Random().NextBits(), b.Random().NextBits());
}

TEST_F(DeviceTest, DeviceServiceHandsTheDeviceToGameCode) {
    ComponentRegistry registry;
    World world(registry);
    // Ownership of the device passes to the system, so the test reaches it again only through the
    // service.
    world.AddSystem<DeviceService>(std::make_unique<HeadlessDevice>(kProduct, folder_));
    auto* service = world.GetSystem<DeviceService>();
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->device().OpenUrl("https://example.com/"));
    // The service hands out the general device type, and the recorded list needs the concrete one.
    // The cast throws if another kind of device comes back.
    EXPECT_EQ(dynamic_cast<HeadlessDevice&>(service->device()).OpenedUrls(),
              std::vector<std::string>{"https://example.com/"});
    EXPECT_THROW(DeviceService(nullptr), std::invalid_argument);
}

// SDL on Linux puts the per-user folder under $XDG_DATA_HOME; pointing it at a temporary folder
// keeps the test away from the real home folder.
class PlatformDeviceTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // Copied at once, because the later setenv may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv("XDG_DATA_HOME")) oldXdg_ = old;
        fs::create_directories(folder_);
        ::setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    }
    void TearDown() override {
        // An unset variable and an empty one are different states, so the variable is removed
        // again if it was not there before.
        if (oldXdg_) {
            ::setenv("XDG_DATA_HOME", oldXdg_->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        DeviceTest::TearDown();
    }

    std::optional<std::string> oldXdg_;
};

TEST_F(PlatformDeviceTest, DataFolderComesFromSdl) {
    PlatformDevice device(kProduct);
    const fs::path data = device.DataDirectory();
    EXPECT_TRUE(fs::is_directory(data));
    // A path outside the folder would have to climb first and so begin with "..", while one inside
    // begins with a folder name.
    const fs::path relative = fs::relative(data, folder_);
    EXPECT_FALSE(relative.empty());
    EXPECT_NE(relative.begin()->string(), "..") << data;
    EXPECT_NE(data.string().find("TestProduct"), std::string::npos) << data;
    EXPECT_EQ(device.VersionText(), "1.2.3");
}

TEST_F(PlatformDeviceTest, UnusableDataFolderIsAnError) {
    const fs::path file = folder_ / "not-a-folder";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // device looks at it. No folder can be made below a regular file, whatever rights the user
    // running the test has.
    std::ofstream(file) << "x";
    ::setenv("XDG_DATA_HOME", file.c_str(), 1);
    // The message is examined as well as the type, so the exception is caught here by hand.
    try {
        PlatformDevice device(kProduct);
        ADD_FAILURE() << "got " << device.DataDirectory();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("TestProduct"), std::string::npos) << e.what();
    }
}

TEST_F(PlatformDeviceTest, NamesMustBePlainFolderNames) {
    // Either name could break the folder path: an empty one adds no level, a slash adds one too
    // many, and ".." climbs out.
    for (const ProductInfo& bad : {ProductInfo{"Company", "", "1"}, ProductInfo{"Company", "a/b", "1"},
                                   ProductInfo{"Company", "..", "1"}, ProductInfo{"Co/mpany", "Product", "1"},
                                   ProductInfo{"Company", "Pro\nduct", "1"}}) {
        SCOPED_TRACE(bad.companyName + "/" + bad.productName);
        // The braces matter: with parentheses the statement would declare a variable called bad
        // instead of building a device from the existing one.
        EXPECT_THROW(PlatformDevice{bad}, std::invalid_argument);
    }
}

TEST_F(PlatformDeviceTest, RefusesUnsafeUrlsBeforeReachingTheSystem) {
    // Only refused addresses here: an accepted one would start the browser.
    PlatformDevice device(kProduct);
    for (const auto& c : UrlCases()) {
        if (c.accepted) continue;
        SCOPED_TRACE(c.url);
        EXPECT_FALSE(device.OpenUrl(c.url));
    }
}

}  // namespace
}  // namespace ew
