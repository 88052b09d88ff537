#include "shell/Main.h"

#include <QCloseEvent>

TfrmMain* frmMain = nullptr;

TfrmMain::TfrmMain(TMainOptions options, QWidget* parent)
    : QMainWindow(parent), FOptions(std::move(options)), FGenerator(std::make_unique<Vo::TKelvo>())
{
    frmMain = this;
    setWindowTitle(QStringLiteral("Тарвен"));
}

TfrmMain::~TfrmMain()
{
    if (frmMain == this)
        frmMain = nullptr;
}

int TfrmMain::OnGeneratorEvent(Vo::TKelvo*, int)
{
    return 0;
}

void TfrmMain::UpdateView() {}
void TfrmMain::RebuildLayout() {}
void TfrmMain::SetScreenCursor(TScreenCursor) {}

void TfrmMain::APFParamsChanged()
{
    FSweepReady = false;
    FSweepCalibrated = false;
    RefreshAPFCommands();
}

void TfrmMain::RefreshAPFCommands() {}
void TfrmMain::WriteTextReport(const QString&) {}
void TfrmMain::Connect() {}

bool TfrmMain::TheApplicationEventsHelp(int, long)
{
    return false;
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
}
