/*
 * Stands in for a transport in tests: reads are served from queued blocks, writes are kept in
 * order, and connect, disconnect and every write raise the link events a transport would. A
 * failure is set ahead of time and returned by every later call of that kind. The call counters
 * count attempts, failed ones included.
 */
#include "RecordingLink.h"

#include <algorithm>
#include <cstring>

using namespace Vo::Link;

int RecordingLink::GetRxQueueCount(std::uint32_t* count, bool)
{
    // Counts every byte still queued, across all blocks; the refresh flag changes nothing.
    std::uint32_t waiting = 0;
    for (const Bytes& block : FReads)
        waiting += static_cast<std::uint32_t>(block.size());
    if (count)
        *count = waiting;
    return lrOk;
}

int RecordingLink::Connect()
{
    ++FConnectCalls;
    // An already connected link is reported before any set failure is.
    if (FConnected)
        return lrAlreadyConnected;
    if (FConnectResult != lrOk)
        return FConnectResult;
    FConnected = true;
    RaiseLinkEvent(leConnected);
    return lrOk;
}

int RecordingLink::Disconnect()
{
    ++FDisconnectCalls;
    if (!FConnected)
        return lrNotConnected;
    // Disconnecting is raised while the link still reports connected.
    RaiseLinkEvent(leDisconnecting);
    FConnected = false;
    RaiseLinkEvent(leDisconnected);
    return lrOk;
}

int RecordingLink::Read(void* buffer, std::uint32_t count, std::uint32_t* got)
{
    ++FReadCalls;
    if (!FConnected)
        return lrNotConnected;
    if (FReadResult != lrOk)
        return FReadResult;
    std::uint32_t n = 0;
    // Each read takes one whole block. With count 4, a six-byte block gives 4 bytes and loses the
    // other 2, while a two-byte block gives 2 and returns lrCountMismatch, as an empty queue does.
    if (!FReads.empty()) {
        Bytes block = FReads.front();
        FReads.pop_front();
        n = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(block.size()));
        if (n > 0) // an empty block has no data pointer to copy from
            std::memcpy(buffer, block.data(), n);
    }
    if (got)
        *got = n;
    return n == count ? lrOk : lrCountMismatch;
}

int RecordingLink::Write(const void* data, std::uint32_t count, std::uint32_t* written, std::uint32_t)
{
    if (!FConnected)
        return lrNotConnected;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // The block is kept and reported as fully written even when a write failure is set.
    FWrites.emplace_back(bytes, bytes + count);
    if (written)
        *written = count;
    RaiseLinkEvent(leBlockWritten);
    return FWriteResult;
}

int RecordingLink::ReadByte(char& byte)
{
    std::uint8_t b = 0;
    std::uint32_t got = 0;
    const int result = Read(&b, 1, &got);
    if (got == 1)
        byte = static_cast<char>(b);
    return result;
}

std::vector<RecordingLink::Bytes> RecordingLink::Frames() const
{
    std::vector<Bytes> frames;
    for (const Bytes& block : FWrites)
        if (block.size() == 6)
            frames.push_back(block);
    return frames;
}

RecordingLink::Bytes RecordingLink::Opcodes() const
{
    Bytes codes;
    for (const Bytes& frame : Frames())
        codes.push_back(frame[0]);
    return codes;
}
