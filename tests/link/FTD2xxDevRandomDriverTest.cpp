/*
 * Runs TFTD2xxDev against a seeded ScriptedFTDriver for 3000 random steps. Each step is one of:
 * connect, disconnect, block read, chunked write, byte read or receive purge. Meanwhile the
 * driver's decider randomly fails calls, moves fewer or more bytes than asked, or hands back a
 * null handle. After every step it checks the bounds on out counts, that outgoing log records
 * equal the driver's outgoing bytes, the connection state, and that the result is a known code.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "LinkRecorder.h"
#include "ScriptedFTDriver.h"
#include "link/FTD2xxDev.h"

using namespace Vo::Link;
using Call = ScriptedFTDriver::Call;

namespace {

// A driver that fails, falls short or over-reports at random must never make the transport read
// or write outside the caller's buffers, lose track of its connection, or log bytes that did
// not move.
TEST(FTD2xxDevRandomDriver, KeepsItsPromisesWhateverTheDriverDoes)
{
    // A fixed seed gives the same sequence on every run, so a step number reported by the trace
    // can be reproduced.
    std::mt19937 random(20261213);
    ScriptedFTDriver driver;
    driver.SetDecider([&random](Call, std::uint32_t asked) {
        ScriptedFTDriver::Outcome outcome;
        // Two of the six cases are the default, so about a third of driver calls succeed plainly.
        // Case 1 moves fewer bytes than asked (none when nothing was asked); case 2 moves more.
        switch (random() % 6) {
        case 0: outcome.Status = ftIoError; break;
        case 1: outcome.Count = asked == 0 ? 0 : static_cast<std::uint32_t>(random() % asked); break;
        case 2: outcome.Count = asked + 1 + static_cast<std::uint32_t>(random() % 5000); break;
        case 3: outcome.NullHandle = true; break;
        default: break;
        }
        return outcome;
    });
    LinkRecorder recorder;
    TFTD2xxDev dev(driver);
    dev.SetLogSinks(&recorder, &recorder);
    dev.SetEventSink(&recorder);

    std::vector<std::uint8_t> data(300);
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE(step);
        const auto count = static_cast<std::uint32_t>(random() % 64);
        const std::size_t outgoingBefore = driver.Outgoing().size();
        const std::size_t transfersBefore = recorder.Transfers().size();
        // Larger than any count from 0 to 63, so an out count the call failed to set breaks the
        // bound checks.
        std::uint32_t moved = 0xDEAD;
        int result = 0;
        switch (random() % 6) {
        case 0: result = dev.Connect(); break;
        case 1: result = dev.Disconnect(); break;
        case 2: {
            driver.QueueIncoming(std::vector<std::uint8_t>(random() % 80, 0x5A));
            // a guard region after the count bytes must stay untouched
            std::vector<std::uint8_t> buffer(count + 16, 0xEE);
            result = dev.Read(buffer.data(), count, &moved);
            for (std::size_t i = count; i < buffer.size(); ++i)
                ASSERT_EQ(buffer[i], 0xEE);
            // A failed or refused read may leave the out count unset, so it is bounded only for
            // the other results.
            if (result != lrReadFailed && result != lrNotConnected) {
                ASSERT_LE(moved, count);
            }
            break;
        }
        case 3: {
            const auto chunk = static_cast<std::uint32_t>(random() % 10);
            result = dev.Write(data.data(), count, &moved, chunk);
            if (result != lrNotConnected) {
                ASSERT_LE(moved, count);
            }
            std::size_t logged = 0;
            for (std::size_t i = transfersBefore; i < recorder.Transfers().size(); ++i)
                logged += recorder.Transfers()[i].Bytes.size();
            // The bytes logged in this step must equal exactly what the driver accepted, even when
            // the write failed.
            ASSERT_EQ(logged, driver.Outgoing().size() - outgoingBefore);
            if (result != lrNotConnected) {
                ASSERT_EQ(moved, logged);
            }
            break;
        }
        case 4: {
            char byte = 0;
            result = dev.ReadByte(byte);
            break;
        }
        default: result = dev.PurgeRx(); break;
        }
        // Whatever failed, the transport's connected state must match whether the driver's handle
        // is open.
        ASSERT_EQ(dev.IsConnected(), driver.IsOpen());
        const std::set<int> known{lrOk, lrOpenFailed, lrNotConnected, lrAlreadyConnected, lrCountMismatch,
                                  lrReadFailed, lrWriteFailed, lrPurgeFailed};
        ASSERT_TRUE(known.count(result)) << result;
    }
}

} // namespace
