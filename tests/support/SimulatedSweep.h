#pragma once

#include <string>

#include <gtest/gtest.h>

#include "FakeTickSource.h"
#include "analysis/ResponseCurve.h"
#include "link/FTD2xxDev.h"
#include "model/Kelvo.h"
#include "model/KelvoAPFVar.h"
#include "sim/SimDriver.h"

// The engine on the simulated instrument with a fake clock, driven as the program's commands
// drive it: calibrated on the set-up's cables (group delay first), then measuring whatever device
// is inserted. Only for test programs that link the whole core.
class SimulatedSweep {
public:
    explicit SimulatedSweep(double beg = 1e6, double end = 150e6) : FLink(FDriver)
    {
        FGen.SetTickSource(&FTicks);
        FGen.AttachLink(&FLink);
        FGen.SetGenMode(Vo::kmAPFVar);
        FLink.Connect();
        Engine().SetFreqRange(beg, end);
    }
    ~SimulatedSweep()
    {
        FLink.Disconnect();
        FGen.AttachLink(nullptr);
    }
    SimulatedSweep(const SimulatedSweep&) = delete;
    SimulatedSweep& operator=(const SimulatedSweep&) = delete;

    Vo::TKelvoAPFVar& Engine() { return *FGen.APF(); }
    Vo::Sim::TSimInstrument& Instrument() { return FDriver.Instrument(); }

    void Insert(const std::string& model)
    {
        std::string error;
        if (!Instrument().SetDut(model, &error))
            ADD_FAILURE() << model << ": " << error;
    }

    // The program's calibration with the group delay measured first, on "through" unless told.
    void Calibrate(double calDb = -6.0, const std::string& setup = "through")
    {
        Insert(setup);
        Vo::TKelvoAPFVar& engine = Engine();
        engine.BuildTables(false);
        engine.Measure();
        engine.MeasureTau();
        engine.BuildTables(true);
        engine.Measure();
        engine.Calibrate(calDb);
    }

    // One sweep of the device, as a curve.
    Vo::Analysis::TResponseCurve Measure(const std::string& model)
    {
        Insert(model);
        if (!Engine().IsTablesBuilt())
            Engine().BuildTables(false);
        Engine().Measure();
        return Vo::Analysis::CurveFromEngine(Engine(), model);
    }

private:
    FakeTickSource FTicks;
    Vo::Sim::TSimDriver FDriver;
    Vo::Link::TFTD2xxDev FLink;
    Vo::TKelvo FGen;
};
