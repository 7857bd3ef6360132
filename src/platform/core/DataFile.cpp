#include "platform/core/DataFile.h"

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace ew {

namespace {

// Builds the document like nlohmann's own parser, and also knows where in it the parser is, so a
// refusal can name the field.
template <class J>
class Builder {
public:
    using number_integer_t = typename J::number_integer_t;
    using number_unsigned_t = typename J::number_unsigned_t;
    using number_float_t = typename J::number_float_t;
    using string_t = typename J::string_t;
    using binary_t = typename J::binary_t;

    J& document() { return root_; }
    const std::string& failure() const { return failure_; }

    bool null() { return Add(nullptr); }
    bool boolean(bool v) { return Add(v); }
    bool number_integer(number_integer_t v) { return Add(v); }
    bool number_unsigned(number_unsigned_t v) { return Add(v); }
    bool number_float(number_float_t v, const string_t&) { return Add(v); }
    bool string(string_t& v) { return Add(std::move(v)); }
    bool binary(binary_t& v) { return Add(std::move(v)); }
    bool start_object(std::size_t) { return Open(J::value_t::object); }
    bool start_array(std::size_t) { return Open(J::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(string_t& k) {
        Level& top = stack_.back();
        top.key = k;
        top.slot = &(*top.value)[k];  // a repeated key keeps its last value, as nlohmann's parser does
        return true;
    }

    // The position is already part of a syntax error's text.
    bool parse_error(std::size_t /*position*/, const std::string& token, const typename J::exception& e) {
        // 406: the number does not fit a double; nlohmann reports it through the same path as a syntax error.
        if (e.id == 406) {
            failure_ = "field '" + Path() + "': the number " + token + " is out of range";
        } else {
            failure_ = std::string("not valid JSON: ") + e.what();
        }
        return false;
    }

private:
    struct Level {
        J* value = nullptr;
        J* slot = nullptr;  // objects: where the value of the current key goes
        std::string key;
    };

    // The place the next value goes: "steps[2].seconds". A path deeper than the limit is shortened in
    // the middle; its ends say where it starts and where it broke off.
    std::string Path() const {
        std::vector<std::string> parts;
        for (std::size_t i = 0; i < stack_.size(); ++i) {
            const Level& l = stack_[i];
            // A list's open item is already in it; the value still to come is not.
            const std::size_t item = l.value->size() - (i + 1 < stack_.size() ? 1 : 0);
            parts.push_back(l.value->is_array() ? "[" + std::to_string(item) + "]" : "." + l.key);
        }
        constexpr std::size_t kHead = 6, kTail = 3;
        std::string path;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (i == kHead && parts.size() > kHead + kTail + 1) {
                path += "...";
                i = parts.size() - kTail;
            }
            path += parts[i];
        }
        return !path.empty() && path.front() == '.' ? path.substr(1) : path;
    }

    template <class V>
    J* Place(V&& v) {
        if (stack_.empty()) {
            root_ = J(std::forward<V>(v));
            return &root_;
        }
        Level& top = stack_.back();
        if (top.value->is_array()) {
            top.value->push_back(J(std::forward<V>(v)));
            return &top.value->back();
        }
        *top.slot = J(std::forward<V>(v));
        return top.slot;
    }
    template <class V>
    bool Add(V&& v) {
        Place(std::forward<V>(v));
        return true;
    }
    bool Open(typename J::value_t type) {
        if (static_cast<int>(stack_.size()) >= kMaxJsonDepth) {
            failure_ = "field '" + Path() + "': lists and objects nest deeper than " +
                       std::to_string(kMaxJsonDepth) + " levels";
            return false;
        }
        J* value = Place(type);
        stack_.push_back(Level{value, nullptr, {}});
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }

    J root_;
    std::vector<Level> stack_;
    std::string failure_;
};

template <class J>
J Parse(std::string_view text, const std::string& source) {
    Builder<J> builder;
    if (!J::sax_parse(text.begin(), text.end(), &builder))
        throw DataError(source.empty() ? builder.failure() : source + ": " + builder.failure());
    return std::move(builder.document());
}

}  // namespace

std::string ReadDataFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path.string() + ": cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Json ParseJson(std::string_view text, const std::string& source) { return Parse<Json>(text, source); }

OrderedJson ParseOrderedJson(std::string_view text, const std::string& source) {
    return Parse<OrderedJson>(text, source);
}

}  // namespace ew
