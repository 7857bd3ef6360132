/*
 * Lets one sequence of Serialize calls work in both directions: a writer appends to fields_, and a
 * reader consumes fields_ from the front through next_. Fields carry no names, so position alone
 * matches them up.
 */
#include "platform/net/NetStream.h"

namespace ew {

void NetStream::SendNext(wire::Value value) {
    fields_.push_back(std::move(value));
}

wire::Value NetStream::ReceiveNext() {
    if (next_ >= fields_.size()) return std::monostate{};
    return fields_[next_++];
}

template <class T>
void NetStream::Read(T& v) {
    const wire::Value field = ReceiveNext();
    // A field of the wrong type is still consumed, so later fields keep their positions.
    if (const T* x = std::get_if<T>(&field)) v = *x;
}

void NetStream::Serialize(bool& v) {
    if (writing_)
        SendNext(v);
    else
        Read(v);
}

void NetStream::Serialize(std::int32_t& v) {
    if (writing_)
        SendNext(v);
    else
        Read(v);
}

void NetStream::Serialize(float& v) {
    if (writing_) {
        // wire::Value has no float alternative, so a float travels as a double.
        SendNext(static_cast<double>(v));
        return;
    }
    double d = v;
    Read(d);
    v = static_cast<float>(d);
}

void NetStream::Serialize(double& v) {
    if (writing_)
        SendNext(v);
    else
        Read(v);
}

void NetStream::Serialize(std::string& v) {
    if (writing_)
        SendNext(v);
    else
        Read(v);
}

}  // namespace ew
