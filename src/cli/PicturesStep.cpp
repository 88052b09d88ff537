#include "cli/PicturesStep.h"

#include <QApplication>
#include <QByteArray>

#include "graphs/ResponsePictures.h"

namespace Vo::Cli {

TMeasureRun::TFinishingStep MakePicturesStep(const std::string& fileName)
{
    return [fileName](TKelvoAPFVar& engine, std::string& error) {
        // The charts are widgets, so they need an application; it lives only for the pictures.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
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
