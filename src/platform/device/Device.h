#pragma once
// The services of the machine the game runs on, behind one interface so that a headless run and
// tests can stand in for the real device (see PlatformDevice and HeadlessDevice).
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/device/RandomSource.h"

namespace ew {

class Device {
public:
    virtual ~Device() = default;

    // The folder where saves and settings persist; it exists.
    virtual std::filesystem::path DataDirectory() const = 0;
    virtual const std::string& CompanyName() const = 0;
    virtual const std::string& ProductName() const = 0;
    virtual const std::string& VersionText() const = 0;
    // year*10000 + month*100 + day where the player is.
    virtual int LocalDate() const = 0;
    // 100 ns ticks since 0001-01-01T00:00:00Z.
    virtual std::int64_t UtcTicks() const = 0;
    virtual RandomSource& Random() = 0;
    // Opens an http:// or https:// address in the browser; false when the address is refused
    // (see IsWebUrl) or could not be opened.
    virtual bool OpenUrl(std::string url) = 0;
    // Asks the application to end after the current frame (the game's quit button).
    virtual void Quit() = 0;
    virtual bool QuitRequested() const = 0;
};

}  // namespace ew
