#pragma once

#include <QString>
#include <QStringList>

#include <string>

// What the program was asked to do on its command line.
struct TCommandLine {
    bool Simulate = false;
    std::string Model;  // device under test of the simulated instrument; empty for its default
    bool Connect = false;
    bool Generator = false; // the generator layout may be chosen
    bool ResetSettings = false; // forget every remembered value before the window starts
    bool Help = false;
    bool Version = false;
    QString Error;      // empty when the line was understood

    // arguments without the program name
    static TCommandLine Parse(const QStringList& arguments);
    static QString Usage();
};
