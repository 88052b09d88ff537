// The file commands of the main window: a calibration kept in a file and taken back, curves
// exported for other tools (CSV, Touchstone), curves loaded from files, and the difference of the
// current curve and a stored one. The formats are the core's; files are written by its one rule
// (complete or not at all).

#include "shell/Main.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>

#include "formats/CalibrationFile.h"
#include "formats/CsvFile.h"
#include "formats/CurveImport.h"
#include "formats/TouchstoneFile.h"
#include "graphs/CurveDifference.h"
#include "graphs/CurveModel.h"
#include "graphs/Frameapfgraphs.h"
#include "model/KelvoAPFVar.h"
#include "panels/Frameapfvarmain.h"
#include "shell/MainDialogs.h"

namespace {

// The filter indices of TMainDialogs::FileFilters(TFileKind::Export).
enum TExportFilter : int { efCsvCurrent = 1, efCsvAll = 2, efTouchstone = 3 };

QString FromCore(const std::string& text) { return QString::fromStdString(text); }

std::string ToPath(const QString& fileName) { return QFile::encodeName(fileName).toStdString(); }

void ShowWriteError(IMainDialogs& dialogs, QWidget* owner, const Vo::Formats::TOutputResult& written)
{
    dialogs.ShowError(owner, QStringLiteral("Ошибка записи файла"),
                      QStringLiteral("Невозможно записать файл\n%1").arg(FromCore(written.Message())));
}

} // namespace

void TfrmMain::AddFileCommandItems(QMenu* measureMenu, QMenu* graphMenu)
{
    measureMenu->addSeparator();
    barBtn_APFVar_SaveCalibration =
        AddAction(measureMenu, "barBtn_APFVar_SaveCalibration", QStringLiteral("Сохранить калибровку…"));
    barBtn_APFVar_LoadCalibration =
        AddAction(measureMenu, "barBtn_APFVar_LoadCalibration", QStringLiteral("Загрузить калибровку…"));

    graphMenu->addSeparator();
    barBtn_APFGraphs_Export = AddAction(graphMenu, "barBtn_APFGraphs_Export", QStringLiteral("Экспорт…"));
    barBtn_APFGraphs_LoadCurve =
        AddAction(graphMenu, "barBtn_APFGraphs_LoadCurve", QStringLiteral("Загрузить кривую…"));
    barBtn_APFGraphs_Difference =
        AddAction(graphMenu, "barBtn_APFGraphs_Difference", QStringLiteral("Разность с текущей"));

    OnClick(barBtn_APFVar_SaveCalibration, &TfrmMain::barBtn_APFVar_SaveCalibrationClick);
    OnClick(barBtn_APFVar_LoadCalibration, &TfrmMain::barBtn_APFVar_LoadCalibrationClick);
    OnClick(barBtn_APFGraphs_Export, &TfrmMain::barBtn_APFGraphs_ExportClick);
    OnClick(barBtn_APFGraphs_LoadCurve, &TfrmMain::barBtn_APFGraphs_LoadCurveClick);
    OnClick(barBtn_APFGraphs_Difference, &TfrmMain::barBtn_APFGraphs_DifferenceClick);
}

void TfrmMain::barBtn_APFVar_SaveCalibrationClick()
{
    const std::optional<Vo::TKelvoAPFCalibration> calibration = FGenerator->APF()->GetCalibration();
    if (!calibration) {
        FDialogs->ShowError(this, QStringLiteral("Сохранить калибровку"),
                            QStringLiteral("Сохранять нечего: отсчеты не откалиброваны, или после калибровки "
                                           "изменены параметры измерения."));
        return;
    }
    QString fileName;
    int filter = 0;
    if (!FDialogs->AskFileName(this, TFileKind::Calibration, true, &fileName, &filter))
        return;
    const Vo::Formats::TOutputResult written = Vo::Formats::WriteCalibrationFile(ToPath(fileName), *calibration);
    if (!written)
        ShowWriteError(*FDialogs, this, written);
}

void TfrmMain::barBtn_APFVar_LoadCalibrationClick()
{
    // Taken back between sweeps only: a run uploads the tables the file would replace.
    if (!HasAPFPanels() || FRun.IsRunning())
        return;
    QString fileName;
    int filter = 0;
    if (!FDialogs->AskFileName(this, TFileKind::Calibration, false, &fileName, &filter))
        return;
    // the device may have gone while the dialog was open, and the panels with it
    if (!HasAPFPanels())
        return;
    // The file must fit the sweep of the rows, as a measurement would send it. Rows typed since the
    // last preparation are taken now, as "Измерить АФЧХ" would take them; a calibration in use
    // survives this only when nothing was typed.
    if (!FSweepReady)
        PrepareSweep();
    Vo::TKelvoAPFVar* const engine = FGenerator->APF();
    std::string error;
    if (!Vo::Formats::LoadCalibrationFile(ToPath(fileName), *engine, error)) {
        FDialogs->ShowError(this, QStringLiteral("Калибровка не загружена"),
                            QStringLiteral("Файл калибровки не принят, калибровка не изменилась.\n%1")
                                .arg(FromCore(error)));
        return;
    }
    FSweepReady = engine->IsTablesBuilt();
    FSweepCalibrated = engine->IsCalibrated();
    FNeedTau = !engine->IsTauValid();
    // The rows show the calibration as one just made would show it.
    if (engine->IsTauValid())
        frmAPFVarMainFrame->ShowTau();
    frmAPFGraphsFrame->SetCalibrLevel(engine->GetCalibrLevel());
    RefreshAPFCommands();
}

void TfrmMain::barBtn_APFGraphs_ExportClick()
{
    QString fileName;
    int filter = 0;
    if (!FDialogs->AskFileName(this, TFileKind::Export, true, &fileName, &filter))
        return;
    // The suffix says the format when it is one of ours; the chosen type says it otherwise.
    const std::string path = ToPath(fileName);
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    const bool touchstone =
        suffix == QLatin1String("s2p") || (suffix != QLatin1String("csv") && filter == efTouchstone);
    const bool all = !touchstone && filter == efCsvAll;

    std::vector<Vo::Analysis::TResponseCurve> curves;
    for (int i = 0; i < FCurves->Count(); ++i)
        if ((all || FCurves->IsCurrent(i)) && !FCurves->At(i).Points.IsEmpty())
            curves.push_back(FCurves->At(i).Points);
    if (curves.empty()) {
        FDialogs->ShowError(this, QStringLiteral("Экспорт"),
                            all ? QStringLiteral("Экспортировать нечего: ни одна кривая не измерена.")
                                : QStringLiteral("Экспортировать нечего: текущая кривая еще не измерена."));
        return;
    }
    const Vo::Formats::TOutputResult written =
        touchstone ? Vo::Formats::WriteTouchstoneFile(
                         path, curves.front(),
                         Vo::Formats::TouchstoneNotesNow(
                             "Tarven " + QCoreApplication::applicationVersion().toStdString(), *FGenerator->APF()))
                   : Vo::Formats::WriteCsvFile(path, curves);
    if (!written)
        ShowWriteError(*FDialogs, this, written);
}

void TfrmMain::barBtn_APFGraphs_LoadCurveClick()
{
    QString fileName;
    int filter = 0;
    if (!FDialogs->AskFileName(this, TFileKind::Curve, false, &fileName, &filter))
        return;
    const Vo::Formats::TCurveImport imported = Vo::Formats::ImportCurveFile(ToPath(fileName));
    if (!imported.Ok()) {
        FDialogs->ShowError(this, QStringLiteral("Кривая не загружена"),
                            QStringLiteral("Файл не прочитан.\n%1").arg(FromCore(imported.Error)));
        return;
    }
    // Stored beside the others; the current curve stays the one measurements go into.
    for (const Vo::Analysis::TResponseCurve& points : imported.Curves)
        FCurves->AddInNewColour(points);
}

void TfrmMain::barBtn_APFGraphs_DifferenceClick()
{
    QStringList names;
    std::vector<int> indices;
    for (int i = 0; i < FCurves->Count(); ++i) {
        if (!FCurves->IsCurrent(i) && !FCurves->At(i).Points.IsEmpty()) {
            names << FCurves->At(i).Name();
            indices.push_back(i);
        }
    }
    if (FCurves->Current().Points.IsEmpty() || indices.empty()) {
        FDialogs->ShowError(this, QStringLiteral("Разность с текущей"),
                            QStringLiteral("Нужны две кривые с точками: текущая и еще одна."));
        return;
    }
    int chosen = 0;
    if (!FDialogs->ChooseItem(this, QStringLiteral("Разность с текущей"),
                              QStringLiteral("«%1» минус кривая:").arg(FCurves->Current().Name()), names, &chosen) ||
        chosen < 0 || chosen >= static_cast<int>(indices.size()))
        return;
    // Read after the dialog: a continuous measurement goes on drawing into the current curve.
    const int other = indices[static_cast<std::size_t>(chosen)];
    if (!FCurves->IsValid(other) || FCurves->IsCurrent(other))
        return;
    Vo::Analysis::TResponseCurve difference = CurveDifference(FCurves->Current().Points, FCurves->At(other).Points);
    if (difference.IsEmpty()) {
        FDialogs->ShowError(this, QStringLiteral("Разность с текущей"),
                            QStringLiteral("Кривые не перекрываются по частоте."));
        return;
    }
    FCurves->AddInNewColour(std::move(difference));
}
