#include "shell/Application.h"

#include <QMessageBox>
#include <QtGlobal>

#include <stdexcept>

#include "shell/QtTranslation.h"
#include "widgets/OwnedDialog.h"

TTarvenApplication::TTarvenApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("tarven"));
    // No display name: Qt would append it to every caption ("Свойства кривой — Тарвен").
    setApplicationVersion(QStringLiteral(TARVEN_VERSION));
    setOrganizationName(QStringLiteral("Tarven"));
    setDesktopFileName(QStringLiteral("tarven"));
    InstallQtRussian(*this);
}

QString TTarvenApplication::ProgramName()
{
    return QStringLiteral("Тарвен");
}

bool TTarvenApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowException(std::current_exception());
        return false;
    }
}

QString TTarvenApplication::ExceptionText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QString(); // not ours to describe: an empty message, as the box always gets one
    }
}

void TTarvenApplication::ShowException(std::exception_ptr error)
{
    const QString text = ExceptionText(error);
    auto* app = qobject_cast<TTarvenApplication*>(QCoreApplication::instance());
    if (app && app->FErrorBox) {
        app->FErrorBox(text);
        return;
    }
    if (!app) {
        qCritical("%s", qPrintable(text));
        return;
    }
    // The active window may be a panel floating on its own, which goes when the device does.
    TOwnedDialog<QMessageBox> box(QMessageBox::Critical, ProgramName(), text, QMessageBox::Ok,
                                  QApplication::activeWindow());
    box.Exec();
}
