#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "link/VoLink.h"
#include "log/VoLog.h"

// Takes a transport's log entries and link events into one timeline, so tests can check what
// came in which order. Entries read "log: <text>", "data out: <n>", "data in: <n>", "event: 0x110".
class LinkRecorder : public Vo::Log::IStandardLogEvent,
                     public Vo::Log::IDataTransferLogEvent,
                     public Vo::Link::IVoLinkEvent {
public:
    struct Transfer {
        std::vector<std::uint8_t> Bytes;
        bool Outgoing;
    };

    int OnLogMessage(const char* text, bool newLine, bool timeStamp) override
    {
        FTimeline.push_back("log: " + std::string(text));
        FMessages.push_back(text);
        FMessageFlagsRight = FMessageFlagsRight && newLine && timeStamp;
        return 0;
    }
    int OnDataTransfer(const void* data, int count, bool outgoing) override
    {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        FTransfers.push_back(Transfer{std::vector<std::uint8_t>(bytes, bytes + count), outgoing});
        FTimeline.push_back((outgoing ? "data out: " : "data in: ") + std::to_string(count));
        return 0;
    }
    int OwnerHook1() override { return 0; }
    int OwnerHook2() override { return 0; }

    int OnLinkEvent(Vo::Link::IVoLink* link, int code) override
    {
        char text[16];
        std::snprintf(text, sizeof text, "event: 0x%X", code);
        FTimeline.push_back(text);
        FEventLinks.push_back(link);
        if (FOnEvent)
            FOnEvent(code);
        return 0;
    }

    // Runs inside every link event, as the generator's handler would.
    void SetOnEvent(std::function<void(int)> handler) { FOnEvent = std::move(handler); }

    const std::vector<std::string>& Timeline() const { return FTimeline; }
    const std::vector<std::string>& Messages() const { return FMessages; }
    const std::vector<Transfer>& Transfers() const { return FTransfers; }
    const std::vector<Vo::Link::IVoLink*>& EventLinks() const { return FEventLinks; }
    // Every message asked for a time stamp and a line end.
    bool MessageFlagsRight() const { return FMessageFlagsRight; }
    void Clear()
    {
        FTimeline.clear();
        FMessages.clear();
        FTransfers.clear();
        FEventLinks.clear();
    }

private:
    std::vector<std::string> FTimeline;
    std::vector<std::string> FMessages;
    std::vector<Transfer> FTransfers;
    std::vector<Vo::Link::IVoLink*> FEventLinks;
    bool FMessageFlagsRight = true;
    std::function<void(int)> FOnEvent;
};
