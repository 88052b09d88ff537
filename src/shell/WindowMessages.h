#pragma once

#include <QString>

#include "formats/OutputFile.h"
#include "link/FTDriver.h"

// A message box of the window: what happened and, under it, the details that say why.
struct TWindowMessage {
    enum TKind { Error, Warning };
    TKind Kind = Error;
    QString Title;
    QString Text;
    QString Details;
    // The help page the box offers to open (a context number of the help), or none.
    int HelpContext = -1;
};

// "Подключиться" found no instrument to open; status is what the driver said.
TWindowMessage ConnectFailureMessage(Vo::Link::TFTStatus status);
// The instrument left the bus while connected.
TWindowMessage DeviceLostMessage();
// A text report that could not be written: the box of the report, with the file and the
// system's reason (an errno value, 0 when none is known) under it.
TWindowMessage ReportFailureMessage(Vo::Formats::TOutputFailure failure, const QString& fileName, int systemError);
