#pragma once
// One object's stream state in one direction. The owner's hooks write fields in order; on the
// other members the same hooks read them back in the same order:
//
//   void SerializeView(NetStream& stream) override {
//       stream.Serialize(player1Entry);
//       stream.Serialize(player2Entry);
//   }
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/net/wire/WireProtocol.h"

namespace ew {

class NetStream {
public:
    static NetStream Writer() { return NetStream(true, {}); }
    static NetStream Reader(wire::Values fields) { return NetStream(false, std::move(fields)); }

    bool IsWriting() const { return writing_; }
    bool IsReading() const { return !writing_; }

    void SendNext(wire::Value value);
    // The next field; null once every field has been read.
    wire::Value ReceiveNext();

    // Writes v, or reads the next field into v. A reader leaves v as it is when the field is
    // missing or of another type, so a short or foreign stream cannot corrupt the state.
    void Serialize(bool& v);
    void Serialize(std::int32_t& v);
    void Serialize(float& v);
    void Serialize(double& v);
    void Serialize(std::string& v);

    std::size_t Count() const { return fields_.size(); }
    const wire::Values& fields() const { return fields_; }
    wire::Values Take() { return std::move(fields_); }

private:
    NetStream(bool writing, wire::Values fields) : writing_(writing), fields_(std::move(fields)) {}
    template <class T>
    void Read(T& v);

    bool writing_;
    wire::Values fields_;
    std::size_t next_ = 0;
};

// A component whose state goes out in its object's stream (see NetworkView).
class NetStreamHook {
public:
    virtual ~NetStreamHook() = default;
    virtual void SerializeView(NetStream& stream) = 0;
};

}  // namespace ew
