#pragma once

// The main window as an operator has it on the bench: on the simulated instrument, logging every
// exchange into a scratch folder, connected and in frequency-response mode. The caller chooses
// the clock the waits read and what a wait does between events.

#include <QAction>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "graphs/Frameapfgraphs.h"
#include "shell/Main.h"
#include "sim/SimDriver.h"

class TSimulatedWindow {
public:
    // ticks null: the steady clock; idle empty: the window's own yield of about a millisecond.
    TSimulatedWindow(Vo::ITickSource* ticks, std::function<void()> idle)
    {
        if (!FLogFolder.isValid())
            throw std::runtime_error("no scratch folder for the log");
        auto driver = std::make_unique<Vo::Sim::TSimDriver>();
        FInstrument = &driver->Instrument();
        TMainOptions options;
        options.Driver = std::move(driver);
        options.SimInstrument = FInstrument;
        options.LogFileNamePattern = FLogFolder.filePath(QStringLiteral("log-%y-%m-%d.txt")).toStdString();
        options.Ticks = ticks;
        options.Idle = std::move(idle);
        FWindow = std::make_unique<TfrmMain>(std::move(options));
        FWindow->resize(1280, 800);
        FWindow->show();
        FWindow->Connect();
        QCoreApplication::processEvents(); // a layout put off during the connect is built now
        if (!FWindow->Generator()->IsLinkConnected() || !frmAPFGraphsFrame)
            throw std::runtime_error("the window did not reach the frequency-response layout");
    }

    TfrmMain& Window() { return *FWindow; }
    Vo::Sim::TSimInstrument& Instrument() { return *FInstrument; }
    QString LogFolder() const { return FLogFolder.path(); }

    // A menu item by its name, as the operator finds it.
    QAction& Action(const char* name)
    {
        auto* action = FWindow->findChild<QAction*>(QString::fromLatin1(name));
        if (!action)
            throw std::runtime_error(std::string("no menu item ") + name);
        return *action;
    }

private:
    QTemporaryDir FLogFolder; // outlives the window, which closes its log on the way out
    Vo::Sim::TSimInstrument* FInstrument = nullptr;
    std::unique_ptr<TfrmMain> FWindow;
};
