/*
 * Checks the two renderings of a TResponseSummary: FormatSummary's aligned text lines for a person
 * and SummaryJson's single-line object for scripts. Lowpass builds one summary by hand, and the
 * bandpass test edits a copy of it. Between them they cover the same fields with and without the
 * optional lower edge, bandwidth and set-up delay. The text rounds its values (the passband to two
 * decimals, delays to three), while the JSON keeps each value as it was stored.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "cli/ResponseSummary.h"

using namespace Vo::Cli;

namespace {

// A lowpass measured from 1 MHz to 160 MHz and calibrated.
TResponseSummary Lowpass()
{
    TResponseSummary summary;
    summary.StartHz = 1e6;
    summary.EndHz = 160e6;
    Vo::Analysis::TResponseAnalysis a;
    a.PassbandDb = -6.004;
    a.UpperEdgeHz = 30.1e6;
    a.Peak = {3, 1.4e6, -5.92};
    a.Minimum = {1023, 160e6, -40.5};
    a.DepthDb = 34.496;
    a.GroupDelayNs = 10.0004;
    summary.Findings = a;
    summary.Calibrated = true;
    summary.TauValid = true;
    summary.TauNs = 5.0;
    return summary;
}

TEST(ResponseSummary, PrintsThePassbandOneEdgeEachSideAndWhatCannotBeFormed)
{
    // DropDb keeps its default here, so the edge labels read -3 dB. An edge that is absent still
    // gets its line, saying "none in the range".
    EXPECT_EQ(FormatSummary(Lowpass()), "  range          1 MHz to 160 MHz\n"
                                        "  passband       -6.00 dB\n"
                                        "  -3 dB below    none in the range\n"
                                        "  -3 dB above    30.1 MHz\n"
                                        "  peak           -5.92 dB at 1.4 MHz\n"
                                        "  minimum        -40.50 dB at 160 MHz, 34.50 dB below the passband\n"
                                        "  group delay    10.000 ns, median over the passband\n"
                                        "  set-up delay   5.000 ns\n"
                                        "  calibrated     yes\n");

    TResponseSummary bandpass = Lowpass();
    // With DropDb at 6 the edge labels change to -6 dB. The centre of 9.94987 MHz is the geometric
    // mean of 9 and 11 MHz, and Q is that centre over the 2 MHz bandwidth. The summary prints
    // these as they are set, with Q to two decimals.
    bandpass.DropDb = 6.0;
    bandpass.Findings->LowerEdgeHz = 9e6;
    bandpass.Findings->UpperEdgeHz = 11e6;
    bandpass.Findings->BandwidthHz = 2e6;
    bandpass.Findings->CenterHz = 9.94987e6;
    bandpass.Findings->Q = 4.97494;
    bandpass.TauValid = false;
    const std::string text = FormatSummary(bandpass);
    EXPECT_NE(text.find("  -6 dB below    9 MHz\n  -6 dB above    11 MHz\n"
                        "  bandwidth      2 MHz, centre 9.94987 MHz, Q 4.97\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  set-up delay   not measured\n"), std::string::npos) << text;
}

TEST(ResponseSummary, JsonIsOneObjectWithEveryKeyAndNullWhereAbsent)
{
    const std::string text = SummaryJson(Lowpass());
    ASSERT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line";
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << text;
    ASSERT_TRUE(document.isObject());
    const QJsonObject json = document.object();
    struct Number { const char* key; double value; };
    // drop_db reads 3 although Lowpass never sets it, and passband_db compares equal to -6.004,
    // not to the -6.00 of the text.
    for (const Number& n : {Number{"start_hz", 1e6}, {"end_hz", 160e6}, {"drop_db", 3.0}, {"passband_db", -6.004},
                            {"f_high_hz", 30.1e6}, {"peak_hz", 1.4e6}, {"peak_db", -5.92}, {"min_hz", 160e6},
                            {"min_db", -40.5}, {"depth_db", 34.496}, {"group_delay_ns", 10.0004},
                            {"setup_delay_ns", 5.0}})
        EXPECT_DOUBLE_EQ(json.value(n.key).toDouble(), n.value) << n.key;
    // An absent optional finding still appears as a key, with null as its value.
    for (const char* absent : {"f_low_hz", "bandwidth_hz", "center_hz", "q"})
        EXPECT_TRUE(json.contains(absent) && json.value(absent).isNull()) << absent;
    EXPECT_EQ(json.value("calibrated"), QJsonValue(true));
}

} // namespace
