#pragma once

#include <cstdint>

namespace Vo::Link {

// Result codes shared by every transport; 0 is success. Nothing in the link throws.
enum TLinkResult : int {
    lrOk = 0,
    lrOpenFailed = 0x20,
    lrCloseFailed = 0x21,
    lrNotConnected = 0x28,
    lrAlreadyConnected = 0x29,
    lrDeviceInfoFailed = 0x1008,
    lrSetupFailed = 0x1009,
    lrCountMismatch = 0x1010,
    lrReadFailed = 0x1040,
    lrWriteFailed = 0x1050,
    lrPurgeFailed = 0x1060,
    lrBadParameter = 0x1161,
};

enum TLinkEventCode : int {
    leConnected = 0x110,
    leDisconnected = 0x120,
    leDisconnecting = 0x121,
    leBlockWritten = 0x130,
};

class IVoLink;

// Learns from a link when the device comes and goes. The link ignores the result.
class IVoLinkEvent {
public:
    virtual int OnLinkEvent(IVoLink* link, int code) = 0;

protected:
    ~IVoLinkEvent() = default;
};

class IVoLink {
public:
    virtual ~IVoLink() = default;

    virtual bool IsConnected() = 0;
    virtual int SetConnected(bool connect) = 0;
    virtual int GetRxQueueCount(std::uint32_t* count, bool refresh) = 0;
    virtual int Connect() = 0;
    virtual int Disconnect() = 0;
    virtual int Reconnect() = 0;
    // got and written may be null. chunk 0 writes the data as one piece.
    virtual int Read(void* buffer, std::uint32_t count, std::uint32_t* got) = 0;
    virtual int Write(const void* data, std::uint32_t count, std::uint32_t* written, std::uint32_t chunk) = 0;
    virtual int ReadByte(char& byte) = 0;
    virtual int PurgeRx() = 0;
    virtual void SetEventSink(IVoLinkEvent* sink) = 0;
    virtual IVoLinkEvent* GetEventSink() = 0;
};

// Keeps the event sink and builds SetConnected and Reconnect out of Connect and Disconnect.
class TVoLinkDef : public IVoLink {
public:
    int SetConnected(bool connect) override;
    int Reconnect() override;
    void SetEventSink(IVoLinkEvent* sink) override { FEventSink = sink; }
    IVoLinkEvent* GetEventSink() override { return FEventSink; }

protected:
    void RaiseLinkEvent(int code);

private:
    IVoLinkEvent* FEventSink = nullptr; // not owned
};

// Serial-line settings of a transport. Codes: stop bits 0 one, 1 one and a half, 2 two;
// parity 0 none, 1 odd, 2 even, 3 mark, 4 space; flow control 0 none, 1 hardware, 2 XON/XOFF.
class IVoComPort {
public:
    virtual int SetBaudRate(int baudRate) = 0;
    virtual int GetBaudRate() = 0;
    virtual int SetDataBits(std::uint8_t dataBits) = 0;
    virtual std::uint8_t GetDataBits() = 0;
    virtual int SetStopBits(int stopBits) = 0;
    virtual int GetStopBits() = 0;
    virtual int SetParity(int parity) = 0;
    virtual int GetParity() = 0;
    virtual int SetFlowControl(int flowControl) = 0;
    virtual int GetFlowControl() = 0;

    // Line and device controls that nothing in the program uses yet.
    virtual int SetDtr(bool on) = 0;
    virtual int SetRts(bool on) = 0;
    virtual int SetBreak(bool on) = 0;
    virtual int GetModemStatus(std::uint32_t* status) = 0;
    virtual int SetEventChar(std::uint8_t ch, bool enabled) = 0;
    virtual int SetErrorChar(std::uint8_t ch, bool enabled) = 0;
    virtual int SetLatencyTimer(std::uint8_t ms) = 0;
    virtual int GetLatencyTimer(std::uint8_t* ms) = 0;
    virtual int SetUsbParameters(std::uint32_t inSize, std::uint32_t outSize) = 0;
    virtual int ResetDevice() = 0;
    virtual int PurgeTx() = 0;
    virtual int StopInTask() = 0;
    virtual void SetReadTimeout(std::uint32_t ms) = 0;
    virtual void SetWriteTimeout(std::uint32_t ms) = 0;
    virtual std::uint32_t GetReadTimeout() = 0;
    virtual std::uint32_t GetWriteTimeout() = 0;
    virtual void SetXonChar(std::uint8_t ch) = 0;
    virtual void SetXoffChar(std::uint8_t ch) = 0;
    virtual void SetDtrDsrHandshake(bool on) = 0;

protected:
    ~IVoComPort() = default;
};

} // namespace Vo::Link
