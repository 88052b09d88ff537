/*
 * Turns the program's arguments into a TCommandLine and writes its usage text. Parse reads the
 * arguments in order and stops at the first one it cannot accept, setting Error and leaving the
 * later arguments unread. A model given with --simulate= is checked at once by setting it on a
 * throwaway simulated instrument, so a bad model is reported before any window exists. Usage lists
 * the same catalogue of models, indented under the option column.
 */
#include "shell/CommandLine.h"

#include "sim/DutModel.h"
#include "sim/SimInstrument.h"

TCommandLine TCommandLine::Parse(const QStringList& arguments)
{
    TCommandLine line;
    for (const QString& argument : arguments) {
        // A bare --simulate leaves Model as it was, so "--simulate=lowpass --simulate" still keeps
        // lowpass.
        if (argument == QLatin1String("--simulate")) {
            line.Simulate = true;
        } else if (argument.startsWith(QLatin1String("--simulate="))) {
            line.Simulate = true;
            // 11 is the length of "--simulate=": for "--simulate=lowpass:fc=30Meg", Model becomes
            // "lowpass:fc=30Meg".
            line.Model = argument.mid(11).toStdString();
            std::string why;
            // A local instrument used only to validate the model; it goes out of scope at the end
            // of this branch.
            Vo::Sim::TSimInstrument probe;
            // An empty model ("--simulate=") is rejected before SetDut is tried, so its error
            // gives the text of why as it stands, still empty.
            if (line.Model.empty() || !probe.SetDut(line.Model, &why)) {
                // the reason names the bad parameter, or lists the models once
                line.Error = QStringLiteral("--simulate=%1: %2").arg(QString::fromStdString(line.Model),
                                                                     QString::fromStdString(why));
                // The flags read before the bad argument stay set in the returned line, but Error
                // being non-empty marks the whole line as not understood.
                return line;
            }
        } else if (argument == QLatin1String("--connect")) {
            line.Connect = true;
        } else if (argument == QLatin1String("--generator")) {
            line.Generator = true;
        } else if (argument == QLatin1String("--reset-settings")) {
            line.ResetSettings = true;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            line.Help = true;
        } else if (argument == QLatin1String("--version")) {
            line.Version = true;
        } else {
            // Any argument that is not a listed option, including positional text, is an error.
            line.Error = QStringLiteral("unknown option '%1'").arg(argument);
            return line;
        }
    }
    return line;
}

QString TCommandLine::Usage()
{
    QString models;
    // Blank catalogue lines are skipped; each of the others is indented 24 spaces, so it lines up
    // with the description column of the text below.
    for (const QString& line : QString::fromStdString(Vo::Sim::DutModelCatalogue()).split('\n', Qt::SkipEmptyParts))
        models += QStringLiteral("                        ") + line + '\n';
    return QStringLiteral(
               "Usage: tarven [--simulate[=MODEL]] [--connect] [--generator] [--reset-settings] [--help] [--version]\n"
               "Control program of the Kelvo generator and frequency-response meter.\n"
               "\n"
               "  --simulate[=MODEL]  work with the simulated instrument instead of the USB bridge;\n"
               "                      MODEL is the device under test (default: the one used\n"
               "                      last, at first through),\n"
               "                      e.g. lowpass or lowpass:fc=30Meg,order=3. The models and\n"
               "                      their parameters:\n"
               "%1"
               "  --connect           connect as soon as the window is up\n"
               "  --generator         allow the generator mode (Генератор > Режим > Генератор)\n"
               "                      in this run; the menu option Разрешить режим генератора\n"
               "                      allows it in every run\n"
               "  --reset-settings    forget the remembered window, panels, options and folders,\n"
               "                      then start as the first time\n"
               "  --help              show this text and exit\n"
               "  --version           show the version and exit\n")
        .arg(models);
}
