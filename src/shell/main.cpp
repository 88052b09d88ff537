/*
 * Starts the program. It parses the command line and answers errors, --help and --version without
 * opening a window. Otherwise it builds the main window from the user's settings, optionally with
 * a simulated driver, and runs the event loop with SIGINT and SIGTERM turned into a window close.
 * An exception escaping construction or the loop is shown, and the exit code is 1.
 */
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "shell/Application.h"
#include "shell/CommandLine.h"
#include "shell/Main.h"
#include "shell/QuitSignals.h"
#include "shell/Settings.h"
#include "sim/SimDriver.h"

namespace {

void Print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

int main(int argc, char* argv[])
{
    TTarvenApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("tarven")));
    QStringList arguments = QCoreApplication::arguments();
    // The program name is dropped so the parser sees only the options.
    arguments.removeFirst();
    const TCommandLine line = TCommandLine::Parse(arguments);
    if (!line.Error.isEmpty()) {
        Print(stderr, QStringLiteral("tarven: %1\nTry 'tarven --help'.\n").arg(line.Error));
        // Exit code 2 marks a usage error, kept apart from 1 for a failure at run time.
        return 2;
    }
    if (line.Help) {
        Print(stdout, TCommandLine::Usage());
        return 0;
    }
    if (line.Version) {
        Print(stdout, QStringLiteral("tarven %1\n").arg(QCoreApplication::applicationVersion()));
        return 0;
    }

    try {
        TMainOptions options;
        options.Settings = TSettings::User();
        options.AllowGenerator = line.Generator;
        // The reset happens before anything reads the settings, so the window is built from the
        // defaults.
        if (line.ResetSettings)
            options.Settings->Clear();
        if (line.Simulate) {
            auto driver = std::make_unique<Vo::Sim::TSimDriver>();
            // A model given on the command line wins over the remembered one; with neither, the
            // simulator keeps its own default.
            const std::string model =
                line.Model.empty() ? options.Settings->Value(Option::SimulatedDevice).toStdString() : line.Model;
            if (!model.empty())
                driver->Instrument().SetDut(model, nullptr);
            // The pointer is taken before the driver moves into options. Moving the unique_ptr
            // leaves the instrument where it is, so the pointer stays valid.
            options.SimInstrument = &driver->Instrument();
            options.Driver = std::move(driver);
        }
        TfrmMain window(std::move(options));
        // Declared after the window, so it is destroyed first and puts back the previous signal
        // handlers while the window still exists.
        const TQuitSignals quitSignals(&window);
        window.ShowAsRemembered();
        if (line.Connect)
            QTimer::singleShot(0, &window, [&window] { window.Connect(); });
        return app.exec();
    } catch (...) {
        TTarvenApplication::ShowException(std::current_exception());
        return 1;
    }
}
