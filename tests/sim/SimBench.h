#pragma once

#include <filesystem>
#include <string>

#include "FakeTickSource.h"
#include "ScratchFolder.h"
#include "RecordingEventSink.h"
#include "link/FTD2xxDev.h"
#include "log/TextFileLog.h"
#include "model/Kelvo.h"
#include "model/KelvoAPFVar.h"
#include "sim/SimDriver.h"

// The whole chain as the program builds it, on the simulated instrument: generator, transport,
// text file log in a folder of its own, and a fake clock so that no wait runs in real time.
class SimBench {
public:
    SimBench() : FLink(FDriver)
    {
        FLog.FileNamePattern = (FLogDir / "log-%y-%m-%d.txt").string();
        FLog.Open();
        FLink.SetLogSinks(&FLog, &FLog);
        FGen.SetTickSource(&FTicks);
        FGen.FEventSink = &FEvents;
        FGen.AttachLink(&FLink);
    }

    ~SimBench()
    {
        FLink.Disconnect();
        FGen.AttachLink(nullptr);
        FLog.Close();
    }

    // Frequency-response mode, connected, as the program starts.
    void ConnectForResponse()
    {
        FGen.SetGenMode(Vo::kmAPFVar);
        FLink.Connect();
    }

    Vo::TKelvo& Gen() { return FGen; }
    Vo::TKelvoAPFVar& Engine() { return *FGen.APF(); }
    Vo::Sim::TSimInstrument& Instrument() { return FDriver.Instrument(); }
    Vo::Sim::TSimDriver& Driver() { return FDriver; }
    Vo::Link::TFTD2xxDev& Link() { return FLink; }
    Vo::Log::TTextFileLog& Log() { return FLog; }
    RecordingEventSink& Events() { return FEvents; }
    std::filesystem::path LogFile() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(FLogDir.Path()))
            return entry.path();
        return {};
    }

private:
    ScratchFolder FLogDir;
    FakeTickSource FTicks;
    RecordingEventSink FEvents;
    Vo::Sim::TSimDriver FDriver;
    Vo::Log::TTextFileLog FLog;
    Vo::Link::TFTD2xxDev FLink;
    Vo::TKelvo FGen;
};
