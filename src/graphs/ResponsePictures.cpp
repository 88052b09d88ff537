/*
 * Draws the last sweep into offscreen graph and settings panels and writes the level and phase
 * charts to two files. The suffix is checked against the known formats first. The two panels are
 * put into their globals for as long as the function runs. The axes are set in a fixed order, then
 * both charts are sized equally and the measurement is drawn. Each chart is written by a writer
 * chosen by the suffix.
 */
#include "graphs/ResponsePictures.h"

#include <QFileInfo>
#include <QSplitter>
#include <qwt_plot.h>

#include "common/GridValue.h"
#include "graphs/Frameapfgraphs.h"
#include "graphs/Frameapfgrsettings.h"
#include "shell/GraphFileNames.h"
#include "widgets/ChartExport.h"
#include "widgets/PlotMetafile.h"
#include "widgets/PropertyGrid.h"

namespace {

constexpr int kPictureWidth = 800;
constexpr int kPictureHeight = 500;

bool Fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// Any suffix not matched above goes to the WMF writer; the caller lets only "wmf" reach it.
bool WriteChartAs(QwtPlot& chart, const QString& path, const QString& suffix, QString* reason)
{
    if (suffix == QLatin1String("pdf"))
        return SaveChartPdf(chart, path, reason);
    if (suffix == QLatin1String("bmp"))
        return SaveChartImage(chart, path, "BMP", reason);
    if (suffix == QLatin1String("png"))
        return SaveChartImage(chart, path, "PNG", reason);
    if (suffix == QLatin1String("svg"))
        return SaveChartSvg(chart, path, reason);
    if (suffix == QLatin1String("emf"))
        return WritePlotMetafile(chart, path, TMetafileKind::Emf, reason);
    return WritePlotMetafile(chart, path, TMetafileKind::Wmf, reason);
}

bool WriteChart(QwtPlot& chart, const QString& path, const QString& suffix, QString* error)
{
    QString reason;
    if (WriteChartAs(chart, path, suffix, &reason))
        return true;
    // The writer's reason is wrapped with the path, and the result is always false.
    return Fail(error, QStringLiteral("cannot write '%1': %2").arg(path, reason));
}

// Puts a panel into its global for as long as the pictures are drawn, and the previous one back.
template <class TPanel>
class TScopedGlobal {
public:
    // The destructor puts the previous pointer back, on every return path; the settings global,
    // declared later, is restored first.
    TScopedGlobal(TPanel*& global, TPanel* panel) : FGlobal(global), FPrevious(global) { FGlobal = panel; }
    ~TScopedGlobal() { FGlobal = FPrevious; }
    TScopedGlobal(const TScopedGlobal&) = delete;
    TScopedGlobal& operator=(const TScopedGlobal&) = delete;

private:
    TPanel*& FGlobal;
    TPanel* FPrevious;
};

} // namespace

bool WriteResponsePictures(Vo::TKelvoAPFVar& apfVar, const QString& fileName, QString* error, TPhaseAxis phaseAxis)
{
    TResponsePictureOptions options;
    options.PhaseAxis = phaseAxis;
    return WriteResponsePictures(apfVar, fileName, options, error);
}

bool WriteResponsePictures(Vo::TKelvoAPFVar& apfVar, const QString& fileName, const TResponsePictureOptions& options,
                           QString* error)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    static const QStringList known = {"pdf", "bmp", "png", "svg", "emf", "wmf"};
    // The message shows the suffix as typed, not lowercased.
    if (!known.contains(suffix))
        return Fail(error, QStringLiteral("Unknown picture format \"%1\": use pdf, bmp, png, svg, emf or wmf")
                               .arg(QFileInfo(fileName).suffix()));

    // The window's own panels, never shown on a screen, with the axes the window starts with.
    TfrmAPFGraphsFrame graphs(nullptr, apfVar);
    // The panel is laid out and drawn as if shown but never appears on a screen.
    graphs.setAttribute(Qt::WA_DontShowOnScreen);
    TfrmAPFGrSettingsFrame settings(nullptr);
    const TScopedGlobal<TfrmAPFGraphsFrame> graphsGlobal(frmAPFGraphsFrame, &graphs);
    const TScopedGlobal<TfrmAPFGrSettingsFrame> settingsGlobal(frmAPFGrSettingsFrame, &settings);
    settings.ApplyLevelAxisSettings();
    graphs.SetLogFreqAxis(options.LogFreqAxis);
    if (options.PhaseAxis == TPhaseAxis::FitToData)
        settings.vGrid->SetValue(settings.vge_Phx_PhaseAuto, TGridValue::FromBool(true));
    settings.ApplyPhaseAxisSettings();
    // Target 0 applies the frequency axis to both charts.
    settings.ApplyFreqAxisSettings(0);
    // Both charts of one size, larger than the window's phase chart, so either picture reads alone.
    graphs.resize(kPictureWidth, 2 * kPictureHeight + graphs.cxSplitter1->handleWidth());
    graphs.show();
    graphs.cxSplitter1->setSizes({kPictureHeight, kPictureHeight});
    graphs.ShowMeasurement();

    const TGraphFileNames names = BothGraphFileNames(fileName);
    // The phase chart is written only if the level chart was; *error describes the first failure.
    return WriteChart(*graphs.chartA, names.Level, suffix, error) &&
           WriteChart(*graphs.chartPh, names.Phase, suffix, error);
}
