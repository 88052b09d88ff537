#pragma once

// The two vertical cursors of one chart: frequencies in Hz, values in dB (level chart) or degrees
// (phase chart).
struct TCursorPositions {
    double LeftX = 0.0;
    double LeftY = 0.0;
    double RightX = 0.0;
    double RightY = 0.0;
};

// The four cursor frequencies of both charts, in Hz.
struct TCursorFrequencies {
    double ALeft = 0.0;
    double ARight = 0.0;
    double PhLeft = 0.0;
    double PhRight = 0.0;
};

// Which cursors SetCursorFrequencies moves.
enum TCursorFrequencyTarget : int {
    cfLevelChart = 1, // ALeft, ARight
    cfPhaseChart = 2, // PhLeft, PhRight
};
