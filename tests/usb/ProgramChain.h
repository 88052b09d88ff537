#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FakeTickSource.h"
#include "RecordingEventSink.h"
#include "ScratchFolder.h"
#include "link/FTD2xxDev.h"
#include "log/TextFileLog.h"
#include "model/Kelvo.h"
#include "model/KelvoAPFVar.h"

// The generator, the transport and the text file log on a driver, as the program builds them,
// with a fake clock so that none of the model's waits runs in real time.
class ProgramChain {
public:
    explicit ProgramChain(Vo::Link::IFTDriver& driver) : FLink(driver)
    {
        FLog.FileNamePattern = (FLogDir / "log-%y-%m-%d.txt").string();
        FLog.Open();
        FLink.SetLogSinks(&FLog, &FLog);
        FGen.SetTickSource(&FTicks);
        FGen.FEventSink = &FEvents;
        FGen.AttachLink(&FLink);
    }
    ~ProgramChain()
    {
        FLink.Disconnect();
        FGen.AttachLink(nullptr);
        FLog.Close();
    }
    ProgramChain(const ProgramChain&) = delete;
    ProgramChain& operator=(const ProgramChain&) = delete;

    // Frequency-response mode, then connected, as the program starts.
    int ConnectForResponse()
    {
        FGen.SetGenMode(Vo::kmAPFVar);
        return FLink.Connect();
    }

    Vo::TKelvoAPFVar& Engine() { return *FGen.APF(); }
    Vo::Link::TFTD2xxDev& Link() { return FLink; }
    RecordingEventSink& Events() { return FEvents; }
    std::string LogText()
    {
        FLog.Flush();
        std::ostringstream text;
        for (const auto& entry : std::filesystem::directory_iterator(FLogDir.Path()))
            text << std::ifstream(entry.path(), std::ios::binary).rdbuf();
        return text.str();
    }

private:
    ScratchFolder FLogDir;
    FakeTickSource FTicks;
    RecordingEventSink FEvents;
    Vo::Log::TTextFileLog FLog;
    Vo::Link::TFTD2xxDev FLink;
    Vo::TKelvo FGen;
};
