/*
 * The curve list panel: a toolbar with add, edit and delete buttons above a one-column list view
 * fed by TCurveListModel. Each action goes through the global graphs panel frmAPFGraphsFrame and
 * does nothing on the graphs when that global is null. Double clicks on the list's viewport and
 * Enter on the list are caught by the event filter and reach SelectFocusedCurve. The edit button
 * opens the properties dialog with a curve's look and writes the edited look back only after OK.
 */
#include "graphs/Frameapfseries.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QPointer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "graphs/CurveListModel.h"
#include "graphs/CurveModel.h"
#include "graphs/Dlgseriesproperties.h"
#include "graphs/Frameapfgraphs.h"
#include "platform/Tone.h"

TfrmAPFSeriesFrame* frmAPFSeriesFrame = nullptr;

namespace {

// The character code that listViewKeyPress acts on; eventFilter passes both the Return and the
// Enter key as this code.
constexpr int kEnter = 13;
constexpr int kToolBarHeight = 28;

// The starting FTone; it falls back to the system beep when PlayTone reports failure.
void SoundTone()
{
    if (!Vo::PlayTone(450, 100))
        QApplication::beep();
}

// The caption is also the tooltip, and the object name makes the action findable by name.
QAction* AddButton(QToolBar* bar, const char* name, const QString& caption)
{
    QAction* action = bar->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(caption);
    return action;
}

} // namespace

// FTone starts as SoundTone and stays so until SetToneHandler replaces it.
TfrmAPFSeriesFrame::TfrmAPFSeriesFrame(QWidget* owner) : QWidget(owner), FTone(SoundTone)
{
    setObjectName(QStringLiteral("frmAPFSeriesFrame"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    resize(465, 374);

    barMngrBar1 = new QToolBar(QStringLiteral("Main"), this);
    barMngrBar1->setObjectName(QStringLiteral("barMngrBar1"));
    barMngrBar1->setFixedHeight(kToolBarHeight);
    barMngrBar1->setMovable(false);
    barMngrBar1->setFloatable(false);
    barMngrBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    barBtnAddSeries = AddButton(barMngrBar1, "barBtnAddSeries", QStringLiteral("Добавить"));
    barBtnEditSeries = AddButton(barMngrBar1, "barBtnEditSeries", QStringLiteral("Править"));
    barBtnDelSeries = AddButton(barMngrBar1, "barBtnDelSeries", QStringLiteral("Удалить"));
    connect(barBtnAddSeries, &QAction::triggered, this, [this] { barBtnAddSeriesClick(); });
    connect(barBtnEditSeries, &QAction::triggered, this, [this] { barBtnEditSeriesClick(); });
    connect(barBtnDelSeries, &QAction::triggered, this, [this] { barBtnDelSeriesClick(); });

    FModel = new TCurveListModel(this);
    listView = new QTreeView(this);
    listView->setObjectName(QStringLiteral("listView"));
    listView->setModel(FModel);
    listView->setRootIsDecorated(false);
    listView->setItemsExpandable(false);
    listView->header()->setStretchLastSection(true); // the one column fills the view
    listView->header()->setSectionsMovable(false);
    listView->setSelectionMode(QAbstractItemView::SingleSelection);
    listView->setSelectionBehavior(QAbstractItemView::SelectRows);
    listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listView->setUniformRowHeights(true);
    // A QTreeView gets key presses itself but mouse clicks on its viewport, so both are filtered;
    // eventFilter tells them apart by the watched object.
    listView->installEventFilter(this);
    listView->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barMngrBar1);
    layout->addWidget(listView);

    // Parented to the frame, so the dialog is destroyed with it.
    frmSerPropsDlg = new TfrmSerPropsDlg(this);
}

// The global is cleared only while it still points here, so a panel set in its place later is left
// alone.
TfrmAPFSeriesFrame::~TfrmAPFSeriesFrame()
{
    listView->removeEventFilter(this);
    listView->viewport()->removeEventFilter(this);
    if (frmAPFSeriesFrame == this)
        frmAPFSeriesFrame = nullptr;
}

void TfrmAPFSeriesFrame::SetToneHandler(std::function<void()> tone) { FTone = std::move(tone); }

void TfrmAPFSeriesFrame::SetCurveCount(std::uint16_t count) { FModel->SetCount(count); }

// With single selection of whole rows in a one-column view, the first selected index is the
// selected row; -1 when nothing is selected.
int TfrmAPFSeriesFrame::SelectedIndex() const
{
    const QModelIndexList selected = listView->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

// The cast turns -1 into 65535.
void TfrmAPFSeriesFrame::SelectFocusedCurve()
{
    // No selection is -1, which as a curve number lies beyond every curve.
    if (frmAPFGraphsFrame)
        frmAPFGraphsFrame->SelectCurve(static_cast<std::uint16_t>(SelectedIndex()));
}

void TfrmAPFSeriesFrame::barBtnAddSeriesClick()
{
    if (frmAPFGraphsFrame)
        frmAPFGraphsFrame->AddCurve();
}

// The selection reaches DeleteCurve through the same cast as in SelectFocusedCurve, so no
// selection passes 65535.
void TfrmAPFSeriesFrame::barBtnDelSeriesClick()
{
    if (frmAPFGraphsFrame)
        frmAPFGraphsFrame->DeleteCurve(static_cast<std::uint16_t>(SelectedIndex()));
}

void TfrmAPFSeriesFrame::barBtnEditSeriesClick()
{
    if (!frmSerPropsDlg)
        return;
    // The selected curve, or the current one when none is selected.
    TCurveModel* curves = frmAPFGraphsFrame ? &frmAPFGraphsFrame->Curves() : nullptr;
    // Selected row 2, if valid, gives 2; no selection (-1) gives the current curve; without a
    // graphs panel the index is -1 and the dialog opens without a look.
    const int selected = SelectedIndex();
    const int index = curves && curves->IsValid(selected) ? selected : curves ? curves->CurrentIndex() : -1;
    if (curves)
        frmSerPropsDlg->ShowLook(curves->At(index).Look());
    // The layout may be torn down while the dialog is open (the device pulled out): the list and
    // its dialog go with it.
    const QPointer<TfrmAPFSeriesFrame> alive(this);
    // exec runs a nested event loop; the QPointer becomes null if the frame is destroyed
    // meanwhile, so no member is touched after that.
    if (frmSerPropsDlg->exec() != QDialog::Accepted || !alive)
        return;
    // Fetched and checked again after the dialog, because the graphs panel or its curve count may
    // have changed while it was open.
    curves = frmAPFGraphsFrame ? &frmAPFGraphsFrame->Curves() : nullptr;
    if (curves && curves->IsValid(index))
        curves->SetLook(index, frmSerPropsDlg->Look());
    // The tone sounds after every OK that finds the frame alive, whether or not a look was
    // written.
    if (FTone)
        FTone();
}

void TfrmAPFSeriesFrame::listViewDblClick() { SelectFocusedCurve(); }

// Any character other than kEnter is ignored.
void TfrmAPFSeriesFrame::listViewKeyPress(int character)
{
    if (character == kEnter)
        SelectFocusedCurve();
}

bool TfrmAPFSeriesFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Double clicks act only on the viewport and key presses only on the view itself.
    if (event->type() == QEvent::MouseButtonDblClick && watched == listView->viewport()) {
        listViewDblClick();
    } else if (event->type() == QEvent::KeyPress && watched == listView) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys with no text, such as the arrows, are not passed on; other keys pass the code of
        // their first character, which listViewKeyPress ignores.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            listViewKeyPress(kEnter);
        else if (!key->text().isEmpty())
            listViewKeyPress(key->text().at(0).unicode());
    }
    // The base filter is always called, so the list still handles each event it is shown.
    return QWidget::eventFilter(watched, event);
}
