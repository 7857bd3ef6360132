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
    // time: the sender's network time of the state (NetClient::Time when it was written).
    static NetStream Writer(double time = 0) { return NetStream(true, {}, time); }
    static NetStream Reader(wire::Values fields, double time = 0) {
        return NetStream(false, std::move(fields), time);
    }

    bool IsWriting() const { return writing_; }
    bool IsReading() const { return !writing_; }
    // When the state was taken, on the network clock, so a reader can play states back in step.
    double Time() const { return time_; }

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
    NetStream(bool writing, wire::Values fields, double time)
        : writing_(writing), fields_(std::move(fields)), time_(time) {}
    template <class T>
    void Read(T& v);

    bool writing_;
    wire::Values fields_;
    double time_;
    std::size_t next_ = 0;
};

// A component whose state goes out in its object's stream (see NetworkView).
class NetStreamHook {
public:
    virtual ~NetStreamHook() = default;
    virtual void SerializeView(NetStream& stream) = 0;
};

}  // namespace ew
