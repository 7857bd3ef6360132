/*
 * Keeps string values under string keys in memory and writes them to one enciphered JSON file.
 * saveDictionary_ holds the entries in the order they were first set and index_ maps a key to its
 * position there, so a change to one must be matched in the other. Numbers are stored as text
 * through SetString and parsed again when read. The constructor settles the file's name and then
 * loads it; the destructor saves a last time. A file that cannot be read is renamed aside and the
 * store starts empty.
 */
#include "foundation/SaveDataBase.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "foundation/Crypt.h"
#include "platform/core/DurableWrite.h"
#include "platform/device/Calendar.h"
#include "platform/device/Device.h"

namespace ew {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kInvalidKey = "invalid key!!";
// Far beyond any real save; a bigger file is treated as unreadable instead of filling the memory.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

// The JSON writer's own test, so that every key the store takes can be written to its file.
bool IsUtf8(std::string_view text) {
    try {
        // dump() throws type_error on text that is not valid UTF-8; the result itself is not
        // needed.
        static_cast<void>(OrderedJson(std::string(text)).dump());
        return true;
    } catch (const OrderedJson::type_error&) {
        return false;
    }
}

// The white space the number readers allow around a number.
std::string_view TrimSpace(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\n\v\f\r");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\n\v\f\r") - first + 1);
}

// A leading "+" is allowed; from_chars only takes "-".
std::string_view WithoutPlus(std::string_view s) {
    // A second sign is left in place, so "+-5" fails in from_chars instead of being read as -5.
    if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') return s.substr(1);
    return s;
}

int ParseInt(std::string_view text) {
    const std::string_view s = WithoutPlus(TrimSpace(text));
    int value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text has to be a number that fits: " +12 " gives 12, while "12.5", "12a", an empty
    // text and 99999999999 all give 0.
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) return 0;
    return value;
}

float ParseFloat(std::string_view text) {
    const std::string_view s = WithoutPlus(TrimSpace(text));
    float value = 0;
    const auto [end, error] =
        std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // As in ParseInt, anything left over or out of range gives 0. The words FormatFloat writes for
    // NaN and the infinities are accepted by from_chars, whatever their case.
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) return 0;
    return value;
}

std::string FormatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    char buffer[32];
    // Seven significant digits are kept, so a float needing more comes back rounded: 16777216 is
    // stored as "1.677722E+07" and read as 16777220.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    std::string text(buffer, result.ptr);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

// "20261222T093000Z" for a UTC tick count.
std::string TimeStamp(std::int64_t utcTicks) {
    const CivilDate date = DateOfDayNumber(utcTicks / kTicksPerDay);
    // The seconds since midnight; 34200 splits into 34200 / 3600 = 9 hours, 34200 / 60 % 60 = 30
    // minutes and 0 seconds.
    const std::int64_t second = utcTicks % kTicksPerDay / kTicksPerSecond;
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", date.year, date.month, date.day,
                  static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60),
                  static_cast<int>(second % 60));
    return text;
}

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

// Replaces target with content so that a crash at any moment leaves the old or the new file whole.
void ReplaceFile(const std::string& target, std::string_view content, const std::string& shownName) {
    // The content goes through a temporary file beside the target. The result is empty on success,
    // otherwise it names the step that failed and its error number.
    const auto failure = TryReplaceFile(target, target + ".tmp", content);
    if (!failure) return;
    const char* what = "writing";
    switch (failure->step) {
        case DurableWriteStep::Create:
            what = "cannot create its temporary file";
            break;
        case DurableWriteStep::Write:
            what = "writing";
            break;
        case DurableWriteStep::Flush:
            what = "flushing";
            break;
        case DurableWriteStep::Close:
            what = "closing";
            break;
        case DurableWriteStep::Replace:
            what = "replacing the old file";
            break;
    }
    // shownName is the bare file name, which keeps the folder out of the message. The exception
    // type matters: SaveData::Save catches std::runtime_error.
    throw std::runtime_error("save store: cannot write " + shownName + ": " + what + ": " +
                             ErrnoText(failure->error));
}

// Reads the whole file into out, or says in why it cannot.
bool ReadWhole(const std::string& file, std::string& out, std::string& why) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) {
        why = "cannot be read: " + ec.message();
        return false;
    }
    // Tested before the buffer is allocated, since the size comes straight from the file system.
    if (size > kMaxFileBytes) {
        why = "is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    out.assign(static_cast<std::size_t>(size), '\0');
    // Also fails when the file could not be opened or has become shorter since its size was taken.
    // An empty file passes here and is refused later, as empty text is not JSON.
    if (!in.read(out.data(), static_cast<std::streamsize>(size))) {
        why = "cannot be read";
        return false;
    }
    return true;
}

}  // namespace

SaveDataBase::SaveDataBase(const Device& device, LogFn log) : log_(std::move(log)) {
    // The length 3 is given explicitly so that the NUL counts as one of the forbidden characters;
    // without it the view would end before the NUL.
    for (const std::string* name : {&device.CompanyName(), &device.ProductName()})
        if (name->find_first_of(std::string_view("/\\\0", 3)) != std::string::npos)
            throw std::invalid_argument("the save file's name cannot hold a path separator: '" + *name + "'");
    path_ = device.DataDirectory().string();
    if (path_.empty() || path_.back() != '/') path_ += '/';
    fileName_ = device.CompanyName() + "." + device.ProductName() + ".savedata.json";
    // Must come last, because Load uses path_ and fileName_ and may report through log_.
    Load(device.UtcTicks());
}

SaveDataBase::~SaveDataBase() {
    try {
        // An exception leaving a destructor would end the program, so a failed save is at most
        // logged.
        Save();
    } catch (const std::exception& e) {
        try {
            if (log_) log_(e.what());
        } catch (...) {
            // Nothing else can be told from a destructor.
        }
    }
}

std::string_view SaveDataBase::Checked(Key key) {
    // Every operation that takes a key passes through here, which keeps keys the JSON writer would
    // refuse out of the map.
    if (key.text().empty() || !IsUtf8(key.text())) throw std::invalid_argument(std::string(kInvalidKey));
    return key.text();
}

const std::string* SaveDataBase::Find(Key key) const {
    const auto it = index_.find(std::string(Checked(key)));
    // The pointer leads into saveDictionary_ and must not be kept across a change to the store.
    return it == index_.end() ? nullptr : &saveDictionary_[it->second].second;
}

void SaveDataBase::SetString(Key key, std::string value) {
    std::string k(Checked(key));
    if (const auto it = index_.find(k); it != index_.end()) {
        // A known key keeps its position; only the value is replaced.
        saveDictionary_[it->second].second = std::move(value);
        return;
    }
    // The size before the append is the new entry's position. k is copied here first, because the
    // next line moves it away.
    index_.emplace(k, saveDictionary_.size());
    saveDictionary_.emplace_back(std::move(k), std::move(value));
}

std::string SaveDataBase::GetString(Key key, std::string _default) const {
    if (const std::string* stored = Find(key)) return *stored;
    return _default;
}

void SaveDataBase::SetInt(Key key, int value) {
    SetString(key, std::to_string(value));
}

int SaveDataBase::GetInt(Key key, int _default) const {
    const std::string* stored = Find(key);
    // The default is for a missing key only; a stored text that is no int gives 0.
    return stored ? ParseInt(*stored) : _default;
}

void SaveDataBase::SetFloat(Key key, float value) {
    SetString(key, FormatFloat(value));
}

float SaveDataBase::GetFloat(Key key, float _default) const {
    const std::string* stored = Find(key);
    return stored ? ParseFloat(*stored) : _default;
}

void SaveDataBase::Remove(Key key) {
    const auto it = index_.find(std::string(Checked(key)));
    if (it == index_.end()) return;
    // Copied out before the erase makes the iterator invalid.
    const std::size_t at = it->second;
    index_.erase(it);
    saveDictionary_.erase(saveDictionary_.begin() + static_cast<std::ptrdiff_t>(at));
    // Entries behind the removed one move down by one, so their positions are written again: with
    // A, B, C at 0, 1, 2, removing B puts C at 1.
    for (std::size_t i = at; i < saveDictionary_.size(); ++i) index_[saveDictionary_[i].first] = i;
}

bool SaveDataBase::ContainsKey(Key key) const {
    return Find(key) != nullptr;
}

std::vector<std::string> SaveDataBase::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(saveDictionary_.size());
    for (const auto& entry : saveDictionary_) keys.push_back(entry.first);
    return keys;
}

// Empties the memory only; the file keeps its content until the next Save().
void SaveDataBase::Clear() {
    saveDictionary_.clear();
    index_.clear();
}

void SaveDataBase::Save() {
    Serialization<std::string, std::string> wrapper(saveDictionary_);
    // The whole content is built before the file is touched, so an exception in the JSON or cipher
    // step leaves the old file as it was.
    const std::string text = Crypt::Encrypt(ToCompactJson(wrapper.ToJson()));
    std::string content(kByteOrderMark);
    content += text;
    ReplaceFile(path_ + fileName_, content, fileName_);
}

void SaveDataBase::Load(std::int64_t utcTicks) {
    Clear();
    const std::string file = path_ + fileName_;
    std::error_code ec;
    // Looks at a symbolic link itself, not its target, so a dangling link is not taken for a first
    // start but fails in ReadWhole and is set aside.
    const fs::file_status status = fs::symlink_status(file, ec);
    if (status.type() == fs::file_type::not_found) return;  // the first start
    std::string bytes;
    std::string why;
    if (!ReadWhole(file, bytes, why)) return KeepUnreadable(why, utcTicks);
    std::string_view text = bytes;
    // Save() puts the mark in front of the Base64 text, where the strict decoder would refuse it;
    // a file without one is read too.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    std::string json;
    try {
        // Only std::invalid_argument, which concerns the text, sets the file aside. A
        // std::runtime_error from the cipher's own set-up or run leaves the constructor, with the
        // file still in place.
        json = Crypt::Decrypt(text);
    } catch (const std::invalid_argument& e) {
        return KeepUnreadable(e.what(), utcTicks);
    }
    // The zero bytes of the cipher's padding follow the text.
    while (!json.empty() && json.back() == '\0') json.pop_back();
    Serialization<std::string, std::string> wrapper;
    // parse_error derives from OrderedJson::exception, so its handler has to stand first to give
    // its own reason.
    try {
        wrapper = Serialization<std::string, std::string>::FromJson(OrderedJson::parse(json));
    } catch (const OrderedJson::parse_error&) {
        return KeepUnreadable("its text is not JSON", utcTicks);
    } catch (const OrderedJson::exception&) {
        return KeepUnreadable("its keys and values are not all strings", utcTicks);
    } catch (const std::invalid_argument& e) {
        return KeepUnreadable(e.what(), utcTicks);
    }
    // Checked refuses an empty key, so such an entry could be neither read nor removed.
    for (const auto& [key, value] : wrapper.target)
        if (key.empty()) return KeepUnreadable("it holds an empty key", utcTicks);
    // Reached only when every check has passed. index_ is still empty from the Clear() above, so
    // it is filled afresh from the positions.
    saveDictionary_ = std::move(wrapper.target);
    for (std::size_t i = 0; i < saveDictionary_.size(); ++i) index_.emplace(saveDictionary_[i].first, i);
}

void SaveDataBase::KeepUnreadable(const std::string& reason, std::int64_t utcTicks) {
    Clear();
    const std::string base = fileName_ + ".unreadable-" + TimeStamp(utcTicks);
    // Tries the plain name, then "-2", "-3" and so on, up to "-1000".
    std::string kept = base;
    std::error_code ec;
    // A file kept earlier in the same second keeps its name too.
    for (int n = 2; n <= 1000 && fs::symlink_status(path_ + kept, ec).type() != fs::file_type::not_found; ++n)
        kept = base + "-" + std::to_string(n);
    // A successful rename clears ec, which the search for a free name may have left set, so the
    // test below concerns the rename alone.
    fs::rename(path_ + fileName_, path_ + kept, ec);
    std::string line = "save store: " + fileName_ + " is unreadable (" + reason + "); ";
    if (ec)
        line += "it could not be kept aside (" + ec.message() + ") and is replaced at the next save";
    else
        line += "kept as " + kept;
    line += "; starting with an empty store";
    if (log_) log_(line);
}

}  // namespace ew
