/*
 * Tests the simulated device-under-test models that MakeDutModel builds from a text description.
 * Each test builds models by name and parameters and checks the complex Response at chosen
 * frequencies against closed-form values: delay as phase slope, loss, filter cut-offs, centre
 * points and the open circuit's floor. Own divides out the default cable so that only the device's
 * response is left. The last tests pin the parameter syntax, the Describe and catalogue texts, and
 * the error message for each bad description.
 */
#include <gtest/gtest.h>

#include <complex>

#include <cmath>

#include "sim/DutModel.h"

using Vo::Sim::MakeDutModel;

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Gives the gain in dB as 20·log10 of the magnitude. An exact zero gives minus infinity.
double Db(std::complex<double> h) { return 20.0 * std::log10(std::abs(h)); }

// A failed parse records a test failure with the parser's message, but the result is still
// returned.
std::unique_ptr<Vo::Sim::TDutModel> Make(const std::string& description)
{
    std::string error;
    auto model = MakeDutModel(description, &error);
    EXPECT_TRUE(model) << description << ": " << error;
    return model;
}

// What the operator sees of a device after calibrating on the default cable: the cables stay in
// place when the device is inserted, so only the device's own response is left.
std::complex<double> Own(const std::string& description, double hz)
{
    // Dividing by the default through removes its 0.2 dB loss and 5 ns delay. The result is only
    // the device's own response when the description keeps those defaults.
    return Make(description)->Response(hz) / Make("through")->Response(hz);
}

TEST(DutModel, NamesAreTheFiveModels)
{
    // The names come in this order, and every one must build with no error output requested.
    EXPECT_EQ(Vo::Sim::DutModelNames(), (std::vector<std::string>{"through", "lowpass", "bandpass", "notch", "open"}));
    for (const std::string& name : Vo::Sim::DutModelNames())
        EXPECT_TRUE(MakeDutModel(name, nullptr)) << name;
}

TEST(DutModel, DelayShowsAsPhaseLagGrowingWithFrequency)
{
    // Each model is given a 10 ns delay. The lowpass has its cut-off at 10 GHz so that its edge
    // adds nothing near 10 MHz.
    for (const char* description : {"through:delay=10n,loss=0", "lowpass:fc=10G,delay=10n", "open:delay=10n"}) {
        const auto model = Make(description);
        // phase difference between two nearby frequencies: -2π·Δf·τ, away from any filter edge
        const double f = 10e6;
        const double df = 1e6;
        // The argument of the ratio is the phase difference itself, so no unwrapping is needed.
        // The expected value is -2π·1e6·10e-9 ≈ -0.0628 rad.
        const double dphi = std::arg(model->Response(f + df) / model->Response(f));
        EXPECT_NEAR(dphi, -kTwoPi * df * 10e-9, 2e-3) << description;
    }
}

TEST(DutModel, ThroughLosesItsLossAtEveryFrequency)
{
    const auto model = Make("through:loss=1.5");
    for (double f : {1e6, 50e6, 160e6})
        EXPECT_NEAR(Db(model->Response(f)), -1.5, 1e-9);
    // The default through has 0.2 dB of loss.
    EXPECT_NEAR(Db(Make("through")->Response(1e6)), -0.2, 1e-9); // a short cable
}

TEST(DutModel, LowpassIsThreeDecibelsDownAtItsCutOffAndFallsWithItsOrder)
{
    struct Case { int order; double dbAtTwiceFc; };
    // The expected values match 10·log10(1 + 2^(2n)) at twice the cut-off: 6.99 dB for n=1, 18.13
    // dB for n=3 and 30.11 dB for n=5. At the cut-off itself the loss is 10·log10(2) = 3.0103 dB
    // for every order.
    for (const Case c : {Case{1, -6.99}, Case{3, -18.13}, Case{5, -30.11}}) {
        const std::string description = "lowpass:fc=30Meg,order=" + std::to_string(c.order);
        EXPECT_NEAR(Db(Own(description, 1e3)), 0.0, 1e-6) << c.order;
        EXPECT_NEAR(Db(Own(description, 30e6)), -3.0103, 1e-3) << c.order;
        EXPECT_NEAR(Db(Own(description, 60e6)), c.dbAtTwiceFc, 0.01) << c.order;
        EXPECT_NEAR(std::arg(Own(description, 1e3)), 0.0, 1e-3) << "no delay of its own";
    }
}

TEST(DutModel, BandpassPeaksAndNotchNullsAtTheCentre)
{
    const std::string bandpass = "bandpass:f0=50Meg,q=5";
    EXPECT_NEAR(Db(Own(bandpass, 50e6)), 0.0, 1e-9);
    EXPECT_NEAR(std::arg(Own(bandpass, 50e6)), 0.0, 1e-9);
    // half-power points of a second-order resonator: f0·(√(1 + 1/4Q²) ± 1/2Q)
    const double root = std::sqrt(1.0 + 1.0 / 100.0);
    EXPECT_NEAR(Db(Own(bandpass, 50e6 * (root + 0.1))), -3.0103, 1e-3);
    EXPECT_NEAR(Db(Own(bandpass, 50e6 * (root - 0.1))), -3.0103, 1e-3);

    const std::string notch = "notch:f0=50Meg,q=5";
    // At its centre the notch is effectively zero. An exact zero still passes, because minus
    // infinity is below -200.
    EXPECT_LT(Db(Own(notch, 50e6)), -200.0);
    EXPECT_NEAR(Db(Own(notch, 1e6)), 0.0, 0.01);
    EXPECT_NEAR(Db(Own(notch, 50e6 * (root + 0.1))), -3.0103, 1e-3);
}

TEST(DutModel, OpenIsBelowTheMeterFloor)
{
    const auto model = Make("open");
    // Anything under -80 dB is below the meter's lowest code, which reads -79.92 dB.
    for (double f : {400e3, 160e6})
        EXPECT_LT(Db(model->Response(f)), -80.0);
}

TEST(DutModel, ParametersTakeEngineeringNotationAndADecimalComma)
{
    // Model and key names are case-insensitive, spaces around ':', '=' and ',' are ignored, and
    // "Meg" scales by a million.
    EXPECT_NEAR(Db(Own("Lowpass : FC = 30 Meg , order=3", 30e6)), -3.0103, 1e-3);
    EXPECT_NEAR(Db(Make("lowpass:fc=30Meg,loss=0")->Response(30e6)), -3.0103, 1e-3);
    EXPECT_NEAR(Db(Make("through:loss=0,5")->Response(1e6)), -0.5, 1e-9);
    // A comma serves both as the decimal sign and as the parameter separator: "1,5" is taken as
    // 1.5 because "5" is not written key=value.
    EXPECT_NEAR(Db(Make("through:loss=1,5,delay=1n")->Response(1e6)), -1.5, 1e-9);
    // Describe lists every parameter with its defaults filled in (loss 0.2 dB, delay 5 ns) and the
    // units written out.
    EXPECT_EQ(Make("lowpass:fc=30Meg,order=2")->Describe(), "lowpass: fc=30 MHz, order=2, loss=0.2 dB, delay=5 ns");
    EXPECT_EQ(Make("lowpass:fc=30MegHz,loss=1dB,delay=10ns")->Describe(),
              "lowpass: fc=30 MHz, order=3, loss=1 dB, delay=10 ns");
}

TEST(DutModel, TheCatalogueListsEveryModelWithItsParametersUnitsAndDefaults)
{
    EXPECT_EQ(Vo::Sim::DutModelCatalogue(),
              "through   no parameters of its own\n"
              "lowpass   fc (Hz, default 30Meg), order (1 to 12, default 3)\n"
              "bandpass  f0 (Hz, default 50Meg), q (default 5)\n"
              "notch     f0 (Hz, default 50Meg), q (default 5)\n"
              "open      no parameters of its own\n"
              "(every)   loss (dB, default 0.2), delay (s, default 5n): the set-up's cables\n");
}

TEST(DutModel, BadDescriptionsAreRefusedWithAMessageThatSaysWhy)
{
    struct Case { const char* description; const char* says; };
    // Each message is matched as a substring, so a row names only the part of the message that
    // must appear.
    const Case cases[] = {
        {"highpass", "unknown model 'highpass'; the models are: through, lowpass, bandpass, notch, open"},
        {"", "the models are: through, lowpass, bandpass, notch, open"},
        {"lowpass:q=3", "model lowpass has no parameter 'q'; parameters: fc (cut-off frequency in Hz)"},
        {"lowpass:fc", "'fc' is not written key=value"},
        {"lowpass:fc=", "'' is not a number"},
        {"lowpass:fc=1,,5", "'1,,5' is not a number"},
        {"lowpass:order=2.5", "order must be a whole number"},
        {"lowpass:order=0", "order must be a whole number from 1 to 12, not 0"},
        {"bandpass:q=0", "q must be"},
        {"through:delay=-1n", "delay must be"},
        {"notch:f0=abc", "model notch: f0: 'abc' is not a number (centre frequency in Hz)"},
        {"lowpass:fc=30xyz", "model lowpass: fc: '30xyz' is not a number"},
        {"lowpass:fc=30MegdB", "fc: '30MegdB' is not a number"}, // another parameter's unit
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(MakeDutModel(c.description, &error)) << c.description;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.description << " gave: " << error;
    }
}

} // namespace
