/*
 * Makes the finishing step that draws both response graphs with Qt, and maps a --plot name to the
 * two files it writes. The step creates a QApplication that lives only while it runs. It uses the
 * offscreen platform unless QT_QPA_PLATFORM is already set. With quiet, it swaps Qt's message
 * handler for one that drops everything until the step returns.
 */
#include "cli/PicturesStep.h"

#include <QApplication>
#include <QByteArray>

#include "graphs/ResponsePictures.h"
#include "shell/GraphFileNames.h"

namespace Vo::Cli {

namespace {

void DropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

// Qt's messages go nowhere while it lives; the previous handler comes back after.
class TQtMessagesSilenced {
public:
    // Only when silence is set is a handler installed and the previous one put back; otherwise the
    // destructor does nothing.
    explicit TQtMessagesSilenced(bool silence) : FPrevious(silence ? qInstallMessageHandler(DropMessage) : nullptr),
                                                 FSilenced(silence) {}
    ~TQtMessagesSilenced()
    {
        if (FSilenced)
            qInstallMessageHandler(FPrevious);
    }
    TQtMessagesSilenced(const TQtMessagesSilenced&) = delete;
    TQtMessagesSilenced& operator=(const TQtMessagesSilenced&) = delete;

private:
    QtMessageHandler FPrevious;
    bool FSilenced;
};

} // namespace

std::vector<std::string> PictureFileNames(const std::string& fileName)
{
    const TGraphFileNames names = BothGraphFileNames(QString::fromStdString(fileName));
    return {names.Level.toStdString(), names.Phase.toStdString()};
}

TMeasureRun::TFinishingStep MakePicturesStep(const std::string& fileName, bool quiet)
{
    return [fileName, quiet](TKelvoAPFVar& engine, std::string& error) {
        // Declared before the application, so it is destroyed after it, and messages from the
        // application's teardown are silenced too.
        const TQtMessagesSilenced silenced(quiet);
        // The charts are widgets, so they need an application; it lives only for the pictures.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // argc and argv live as long as app, which Qt requires of the arguments it is given.
        int argc = 1;
        char name[] = "tarven-measure";
        char* argv[] = {name, nullptr};
        const QApplication app(argc, argv);

        QString reason;
        if (!WriteResponsePictures(engine, QString::fromStdString(fileName), &reason, TPhaseAxis::FitToData)) {
            error = reason.toStdString();
            return false;
        }
        return true;
    };
}

} // namespace Vo::Cli
