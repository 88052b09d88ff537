#pragma once

#include <QApplication>
#include <QByteArray>
#include <benchmark/benchmark.h>

// The benchmarks draw on Qt's offscreen platform unless another one is asked for.
inline void UseOffscreenPlatformUnlessAsked()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Google Benchmark's main, with the application the charts and the window need.
inline int RunBenchmarksWithApplication(int argc, char** argv)
{
    UseOffscreenPlatformUnlessAsked();
    const QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
