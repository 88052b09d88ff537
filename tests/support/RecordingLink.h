#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "link/VoLink.h"

// A link that records every block written, answers reads from a queue, and can be told to be
// connected or not and to fail. Connect and Disconnect raise the link events as a transport does.
class RecordingLink : public Vo::Link::TVoLinkDef {
public:
    using Bytes = std::vector<std::uint8_t>;

    bool IsConnected() override { return FConnected; }
    int GetRxQueueCount(std::uint32_t* count, bool refresh) override;
    int Connect() override;
    int Disconnect() override;
    int Read(void* buffer, std::uint32_t count, std::uint32_t* got) override;
    int Write(const void* data, std::uint32_t count, std::uint32_t* written, std::uint32_t chunk) override;
    int ReadByte(char& byte) override;
    int PurgeRx() override { return FConnected ? Vo::Link::lrOk : Vo::Link::lrNotConnected; }

    // Test controls.
    void SetConnectedState(bool connected) { FConnected = connected; }
    void QueueRead(const Bytes& bytes) { FReads.push_back(bytes); }
    void FailWrites(int code) { FWriteResult = code; }
    void FailReads(int code) { FReadResult = code; }
    void FailConnect(int code) { FConnectResult = code; }

    // Every block written, in order (frames are six-byte blocks).
    const std::vector<Bytes>& Writes() const { return FWrites; }
    // Blocks of six bytes only, the command frames.
    std::vector<Bytes> Frames() const;
    // The opcodes of the six-byte blocks, in order.
    Bytes Opcodes() const;
    void ClearWrites() { FWrites.clear(); }
    unsigned ReadCalls() const { return FReadCalls; }
    unsigned ConnectCalls() const { return FConnectCalls; }
    unsigned DisconnectCalls() const { return FDisconnectCalls; }

private:
    bool FConnected = false;
    std::vector<Bytes> FWrites;
    std::deque<Bytes> FReads;
    int FWriteResult = Vo::Link::lrOk;
    int FReadResult = Vo::Link::lrOk;
    int FConnectResult = Vo::Link::lrOk;
    unsigned FReadCalls = 0;
    unsigned FConnectCalls = 0;
    unsigned FDisconnectCalls = 0;
};
