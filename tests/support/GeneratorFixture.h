#pragma once

#include <gtest/gtest.h>

#include "FakeTickSource.h"
#include "RecordingEventSink.h"
#include "RecordingLink.h"
#include "model/Kelvo.h"

// A generator on a recording link and a fake clock, with its events recorded.
struct GeneratorFixture : ::testing::Test {
    FakeTickSource ticks;
    RecordingLink link;
    RecordingEventSink sink;
    Vo::TKelvo gen;

    GeneratorFixture()
    {
        gen.SetTickSource(&ticks);
        gen.FEventSink = &sink;
    }

    // Connects the link, then forgets the frames and events of the connect.
    void Connect()
    {
        link.SetConnectedState(true);
        gen.AttachLink(&link);
        link.ClearWrites();
        sink.Clear();
    }
};
