#pragma once

// Help commands as the application raises them, in WinHelp numbering.
enum THelpCommand : int {
    hcContext = 1,
    hcQuit = 2,
    hcContents = 3,
    hcHelpOnHelp = 4,
    hcContextPopup = 8,
    hcFinder = 11,
    hcSetPopupPosition = 13,
};

// Context numbers of the help pages.
enum THelpContext : int {
    hxContents = 0,
    hxConnect = 1,
    hxLinux = 2,
    hxMeasure = 3,
    hxCalibrate = 4,
    hxGraphs = 5,
    hxSave = 6,
    hxChannels = 7,
    hxSimulator = 8,
};

// What the help window does for a command.
enum class THelpCall {
    Context,      // the page of the context number
    CloseAll,     // close every help window
    HelpOnHelp,   // how to use the help
    DisplayTopic, // the default page
    None,         // not a help window's business; the command is answered false
};

THelpCall HelpCallFor(int command);
