#include "link/FTD2xxDev.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Vo::Link {

TFTD2xxDev::TFTD2xxDev(IFTDriver& driver) : FDriver(driver) {}

TFTD2xxDev::~TFTD2xxDev()
{
    TFTD2xxDev::Disconnect();
}

void TFTD2xxDev::SetLogSinks(Log::IStandardLogEvent* messageLog, Log::IDataTransferLogEvent* dataLog)
{
    FMessageLog = messageLog;
    FDataLog = dataLog;
}

int TFTD2xxDev::Connect()
{
    if (IsConnected())
        return lrAlreadyConnected;
    TFTHandle handle = nullptr;
    FLastStatus = FDriver.Open(FDeviceIndex, &handle);
    // A driver that claims success without a handle has opened nothing we could use.
    if (FLastStatus != ftOk || handle == nullptr) {
        FHandle = nullptr;
        return lrOpenFailed;
    }
    FHandle = handle;
    FDeviceGone = false;
    FLostDevice = false;
    SetUpDevice();
    LogMessage(" [FTD2xx Connected]");
    RaiseLinkEvent(leConnected);
    return lrOk;
}

// Set-up failures go unreported: the bridge still carries data with its previous settings.
void TFTD2xxDev::SetUpDevice()
{
    std::uint32_t deviceType = 0;
    std::uint32_t deviceId = 0;
    char serialNumber[ftSerialNumberSize] = {};
    char description[ftDescriptionSize] = {};
    if (FDriver.GetDeviceInfo(FHandle, &deviceType, &deviceId, serialNumber, description) == ftOk) {
        FDeviceType = deviceType;
        FDeviceId = deviceId;
        FSerialNumber.assign(serialNumber, strnlen(serialNumber, sizeof serialNumber));
        FDescription.assign(description, strnlen(description, sizeof description));
    }

    if (FApplyLineSettings) {
        if (FDriver.SetBaudRate(FHandle, static_cast<std::uint32_t>(FBaudRate)) == ftOk) {
            FDriver.SetDataCharacteristics(FHandle, FDataBits == 8 ? ftBits8 : ftBits7,
                                           FStopBits == 0 ? ftStopBits1 : ftStopBits2,
                                           static_cast<std::uint8_t>(FParity));
        }
        std::uint16_t flow = ftFlowNone;
        if (FFlowControl == 2)
            flow = ftFlowXonXoff;
        else if (FFlowControl != 0)
            flow = FDtrDsrHandshake ? ftFlowDtrDsr : ftFlowRtsCts;
        FDriver.SetFlowControl(FHandle, flow, FXonChar, FXoffChar);
    }

    FDriver.SetTimeouts(FHandle, FReadTimeout, FWriteTimeout);
}

int TFTD2xxDev::Disconnect()
{
    if (!IsConnected())
        return lrNotConnected;
    FDisconnecting = true;
    RaiseLinkEvent(leDisconnecting);
    {
        TCriticalSectionGuard guard(FLock);
        // A handle that fails to close stays, so a later Disconnect tries again; the handle of a
        // device that is gone is of no use to anyone, closed or not.
        if (FDriver.Close(FHandle) == ftOk || FDeviceGone)
            FHandle = nullptr;
    }
    FDeviceGone = false;
    FDisconnecting = false;
    LogMessage(" [FTD2xx Disconnected]");
    RaiseLinkEvent(leDisconnected);
    return lrOk;
}

TFTStatus TFTD2xxDev::Note(TFTStatus status)
{
    if (status == ftDeviceGone)
        FDeviceGone = true;
    return status;
}

int TFTD2xxDev::DropGoneDevice(int result)
{
    // A disconnect under way closes the device anyway: the sinks of its first event may still
    // write (the generator's reset frame), and what they meet must not start a second one.
    if (!FDeviceGone || FDisconnecting || !IsConnected())
        return result;
    FLostDevice = true;
    LogMessage(" [FTD2xx Device gone]");
    Disconnect();
    return result;
}

int TFTD2xxDev::GetRxQueueCount(std::uint32_t* count, bool refresh)
{
    if (!refresh) {
        if (count)
            *count = FRxQueueCount;
        return lrOk;
    }
    if (!IsConnected())
        return lrNotConnected;
    TFTStatus status;
    {
        TCriticalSectionGuard guard(FLock);
        status = Note(FDriver.GetQueueStatus(FHandle, &FRxQueueCount));
    }
    if (count)
        *count = FRxQueueCount;
    return DropGoneDevice(status == ftOk ? lrOk : lrSetupFailed);
}

int TFTD2xxDev::Read(void* buffer, std::uint32_t count, std::uint32_t* got)
{
    if (!IsConnected())
        return lrNotConnected;
    int result;
    {
        TCriticalSectionGuard guard(FLock);
        result = ReadUnlocked(buffer, count, got);
    }
    return DropGoneDevice(result);
}

int TFTD2xxDev::ReadByte(char& byte)
{
    if (!IsConnected())
        return lrNotConnected;
    int result;
    {
        TCriticalSectionGuard guard(FLock);
        result = ReadByteUnlocked(byte);
    }
    return DropGoneDevice(result);
}

int TFTD2xxDev::Write(const void* data, std::uint32_t count, std::uint32_t* written, std::uint32_t chunk)
{
    if (!IsConnected())
        return lrNotConnected;
    int result;
    {
        TCriticalSectionGuard guard(FLock);
        result = WritePieces(data, count, written, chunk);
    }
    return DropGoneDevice(result);
}

int TFTD2xxDev::WritePieces(const void* data, std::uint32_t count, std::uint32_t* written, std::uint32_t chunk)
{
    const auto* position = static_cast<const std::uint8_t*>(data);
    std::uint32_t remaining = count;
    // A chunk larger than the data is one piece of the data, never a read past its end.
    std::uint32_t piece = chunk == 0 ? count : std::min(chunk, count);
    while (piece != 0) {
        std::uint32_t moved = 0;
        const int result = WriteUnlocked(position, piece, &moved);
        remaining -= moved;
        position += moved;
        if (result != lrOk) {
            if (written)
                *written = count - remaining;
            return result;
        }
        if (piece > remaining)
            piece = remaining;
        RaiseLinkEvent(leBlockWritten);
    }
    if (written)
        *written = count - remaining;
    return lrOk;
}

int TFTD2xxDev::PurgeRx()
{
    if (!IsConnected())
        return lrNotConnected;
    {
        TCriticalSectionGuard guard(FLock);
        FLastStatus = Note(FDriver.Purge(FHandle, ftPurgeRx));
    }
    return DropGoneDevice(FLastStatus == ftOk ? lrOk : lrPurgeFailed);
}

int TFTD2xxDev::ReadUnlocked(void* buffer, std::uint32_t count, std::uint32_t* got)
{
    std::uint32_t reported = 0;
    FLastStatus = Note(FDriver.Read(FHandle, buffer, count, &reported));
    if (FLastStatus != ftOk)
        return lrReadFailed;
    // A driver that claims more than was asked moved no more than the buffer holds.
    const std::uint32_t n = std::min(reported, count);
    if (got)
        *got = n;
    LogData(buffer, n, false);
    return reported == count ? lrOk : lrCountMismatch;
}

int TFTD2xxDev::WriteUnlocked(const void* data, std::uint32_t count, std::uint32_t* written)
{
    std::uint32_t reported = 0;
    FLastStatus = Note(FDriver.Write(FHandle, data, count, &reported));
    if (FLastStatus != ftOk)
        return lrWriteFailed;
    const std::uint32_t n = std::min(reported, count);
    if (written)
        *written = n;
    LogData(data, n, true);
    return reported == count ? lrOk : lrCountMismatch;
}

int TFTD2xxDev::ReadByteUnlocked(char& byte)
{
    std::uint32_t reported = 0;
    FLastStatus = Note(FDriver.Read(FHandle, &byte, 1, &reported));
    if (FLastStatus != ftOk)
        return lrReadFailed;
    const auto value = static_cast<unsigned char>(byte);
    const char shown = value >= 0x20 && value <= 0x7F ? static_cast<char>(value) : '.';
    // The blanks put the character in the character column of a data-transfer record.
    char line[80];
    std::snprintf(line, sizeof line, " [ << Read Byte 0x%2.2X]%37s%c", value, "", shown);
    LogMessage(line);
    return reported == 1 ? lrOk : lrCountMismatch;
}

void TFTD2xxDev::LogMessage(const char* text)
{
    if (FMessageLog)
        FMessageLog->OnLogMessage(text, true, true);
}

void TFTD2xxDev::LogData(const void* data, std::uint32_t count, bool outgoing)
{
    if (FDataLog)
        FDataLog->OnDataTransfer(data, static_cast<int>(count), outgoing);
}

int TFTD2xxDev::SetBaudRate(int baudRate)
{
    if (baudRate == FBaudRate)
        return lrOk;
    if (baudRate == 0)
        return lrBadParameter;
    FBaudRate = baudRate;
    return lrOk;
}

int TFTD2xxDev::SetDataBits(std::uint8_t dataBits)
{
    if (dataBits == FDataBits)
        return lrOk;
    if (dataBits != 7 && dataBits != 8)
        return lrBadParameter;
    FDataBits = dataBits;
    return lrOk;
}

int TFTD2xxDev::SetStopBits(int stopBits)
{
    if (stopBits == FStopBits)
        return lrOk;
    if (stopBits == 1) // one and a half stop bits: the bridge cannot
        return lrBadParameter;
    FStopBits = stopBits;
    return lrOk;
}

int TFTD2xxDev::SetParity(int parity)
{
    if (parity == FParity)
        return lrOk;
    // Only none, odd, even, mark and space have a meaning to the bridge.
    if (parity < 0 || parity > 4)
        return lrBadParameter;
    FParity = parity;
    return lrOk;
}

int TFTD2xxDev::SetFlowControl(int flowControl)
{
    if (flowControl == FFlowControl)
        return lrOk;
    FFlowControl = flowControl;
    return lrOk;
}

} // namespace Vo::Link
