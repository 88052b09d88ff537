/*
 * Tests the main window through the shell fixture. The tests check the caption, shortcut and check
 * state of every menu action and the top-level menus of each layout's bar. They also cover how
 * help commands open, switch and hide the help window, and that every help page exists and links
 * only to existing pages. The last tests cover closing while connected, with the log written, a
 * mode switch made in the middle of a measurement, and F5 running the command of the layout on
 * show.
 */
#include "ShellFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QMenuBar>
#include <QTextBrowser>
#include <QtTest>

#include "link/FTD2xxDev.h"
#include "shell/HelpWindow.h"

namespace {

using WindowLifeTest = MainWindowTest;

// A single table drives every action check, so adding or renaming an action only needs a new or
// changed row here.
TEST_F(WindowLifeTest, EveryMenuItemHasItsCaptionShortcutAndState)
{
    MakeWindow();
    struct Item {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
        bool checkable;
        bool checked;
        bool visible;
    };
    // Each row lists the object name, the caption, the shortcut (empty for none), and whether the
    // action is checkable, checked and visible. The check and visibility values are those just
    // after MakeWindow, in the frequency-response mode.
    const Item items[] = {
        {"barBtn_Gen_Connect", "Подключиться", {}, false, false, true},
        {"barBtn_Gen_Disconnect", "Отключиться", {}, false, false, true},
        {"barBtn_Mode_Gen", "Генератор", {}, true, false, true},
        {"barBtn_Mode_APFVar", "Измеритель АФЧХ", {}, true, true, true},
        {"barBtn_Exit", "Выход", {}, false, false, true},
        {"barBtn_ViewGen_ChA", "Канал A", {}, false, false, true},
        {"barBtn_ViewGen_ChB", "Канал B", {}, false, false, true},
        {"barBtn_Ch_Update", "Обновить", QKeySequence("F5"), false, false, true},
        {"barBtn_ViewAPF_APFSettings", "Параметры АФЧХ", {}, false, false, true},
        {"barBtn_ViewAPF_GrSettings", "Параметры графиков", {}, false, false, true},
        {"barBtn_ViewAPF_Series", "Графики АФЧХ", {}, false, false, true},
        {"barBtn_APFVar_CreateNew", "Создать исходные отсчеты", QKeySequence("F3"), false, false, false},
        {"barBtn_APFVar_Calibrate", "Калибровать отсчеты", QKeySequence("Ctrl+F3"), false, false, true},
        {"barBtn_APFVar_Measure", "Измерить АФЧХ", QKeySequence("F5"), false, false, true},
        {"barBtn_APFVar_PermanentMeasuring", "Непрерывное измерение", QKeySequence("Ctrl+F5"), true, false, true},
        {"barBtn_APFVar_UseTau", "Учитывать измеренное ГВЗ", {}, true, true, true},
        {"barBtn_APFVar_AutoMeasCalibr", "Измерять после калибровки", {}, true, true, true},
        {"barBtn_APFVar_Show", "Показать входные отсчеты", {}, false, false, false},
        {"barBtn_GraphAPF_ZoomMode", "Режим масштабирования", QKeySequence("F7"), true, true, true},
        {"barBtn_GraphAPF_CursorsMode", "Курсорный режим", QKeySequence("F8"), true, false, true},
        {"barBtn_GraphAPF_FixedFreqAxis", "Одинаковая частотная ось ", {}, true, true, true},
        {"barBtn_APFGraphs_SaveA", "График АЧХ", {}, false, false, true},
        {"barBtn_APFGraphs_SavePh", "График ФЧХ", {}, false, false, true},
        {"barBtn_APFGraphs_SaveBoth", "Оба графика...", {}, false, false, true},
        {"dxBar_APFCursor_CalibrLevelCursor", "Отображать", {}, true, false, true},
        {"dxBar_APFCursor_CalibrLevelAutoHide", "Автоскрытие", {}, true, true, true},
        {"dxBar_APFCursor_MeasLimsByA", "По курсорам АЧХ", QKeySequence("Ctrl+Shift+L"), false, false, true},
        {"dxBar_APFCursor_MeasLimsByPh", "По курсорам ФЧХ", QKeySequence("Ctrl+Alt+L"), false, false, true},
        {"dxBar_APFCursor_MeasLimsToGr", "Применить к графикам", {}, true, true, true},
        {"dxBar_APFCursor_Synchro", "Синхронный курсор", {}, true, true, true},
        {"dxBar_APFCursor_ShowAlways", "Отображать во всех режимах", {}, true, false, true},
        {"barBtn_Help_Content", "Содержание", {}, false, false, true},
        {"barBtnTest1", "Test!", {}, false, false, false},
    };
    for (const Item& item : items) {
        QAction* action = Action(item.name);
        // An action missing from the window stops the test here, before the loop reads its
        // members.
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromUtf8(item.caption)) << item.name;
        EXPECT_EQ(action->shortcut(), item.shortcut) << item.name;
        EXPECT_EQ(action->isCheckable(), item.checkable) << item.name;
        EXPECT_EQ(action->isChecked(), item.checked) << item.name;
        EXPECT_EQ(action->isVisible(), item.visible) << item.name;
    }
    EXPECT_EQ(Action("barBtn_APFVar_AutoMeasCalibr")->toolTip(),
              QStringLiteral("Производит автоматическое измерение АФЧХ после выполнения калибровки"));

    // top-level menus of each bar, the simulator's last
    const std::pair<const char*, QStringList> bars[] = {
        {"menuBarDefault", {"Генератор", "Test!", "Справка", "Имитатор"}},
        {"menuBarGen", {"Генератор", "Вид", "Канал", "Test!", "Справка", "Имитатор"}},
        {"menuBarAPFVar", {"Генератор", "Вид", "Измерение", "График", "Курсор", "Справка", "Имитатор"}},
    };
    // The order of the titles counts: QStringList equality compares element by element. Each bar
    // ends with the simulator's menu.
    for (const auto& [name, titles] : bars) {
        auto* bar = FWindow->findChild<QMenuBar*>(name);
        ASSERT_NE(bar, nullptr) << name;
        QStringList shown;
        for (QAction* top : bar->actions())
            shown << top->text();
        EXPECT_EQ(shown, titles) << name;
    }
}

TEST_F(WindowLifeTest, HelpCommandsReachTheHelpWindowAsMapped)
{
    MakeWindow();
    // Just after MakeWindow the help window already exists but is hidden.
    THelpWindow* help = FWindow->HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->isVisible());

    // Command 13 is refused: the call returns false and the window stays hidden.
    EXPECT_FALSE(FWindow->TheApplicationEventsHelp(13, 0));
    EXPECT_FALSE(help->isVisible());

    // The menu item opens the default topic, and the browser shows non-empty text.
    Action("barBtn_Help_Content")->trigger();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->CurrentPage(), THelpWindow::DefaultTopic());
    EXPECT_FALSE(help->Browser()->toPlainText().isEmpty());

    // Command 1 with data 3 switches to the page of context 3, which is a different page from the
    // default.
    EXPECT_TRUE(FWindow->TheApplicationEventsHelp(1, 3));
    EXPECT_EQ(help->CurrentPage(), THelpWindow::TopicOfContext(3));
    EXPECT_NE(help->CurrentPage(), THelpWindow::DefaultTopic());

    // Command 2 hides the window and still returns true.
    EXPECT_TRUE(FWindow->TheApplicationEventsHelp(2, 0));
    EXPECT_FALSE(help->isVisible());

    EXPECT_TRUE(FWindow->TheApplicationEventsHelp(4, 0));
    EXPECT_TRUE(help->isVisible());
    // Command 4 shows the window again. A command not in the mapping (99) is accepted and falls
    // back to the default page.
    EXPECT_TRUE(FWindow->TheApplicationEventsHelp(99, 0)); // not listed: the default page
    EXPECT_EQ(help->CurrentPage(), THelpWindow::DefaultTopic());
}

TEST_F(WindowLifeTest, EveryHelpPageIsThereAndItsLinksLeadToPages)
{
    TestApplication();
    THelpWindow help(nullptr);
    // Contexts 0 to 8 are all checked, and each page is read from the Qt resource tree by its URL
    // path.
    for (int context = 0; context <= 8; ++context) {
        const QUrl page = THelpWindow::TopicOfContext(context);
        QFile file(QStringLiteral(":") + page.path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toString().toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("<h1>"))) << page.toString().toStdString();
        // every local link names a page that exists
        int at = 0;
        while ((at = text.indexOf(QStringLiteral("href=\""), at)) >= 0) {
            // Six is the length of the text href=" that was just found, so the target starts right
            // after the opening quote.
            at += 6;
            // The target runs to the next quote. Any fragment after '#' is cut off, so
            // "page.html#part" is checked as "page.html".
            const QString target = text.mid(at, text.indexOf('"', at) - at).section('#', 0, 0);
            // Pure in-page anchors (empty once the fragment is cut) and absolute URLs are skipped.
            // Only relative links are looked up under :/help/.
            if (!target.isEmpty() && !target.contains(QStringLiteral("://"))) {
                EXPECT_TRUE(QFile::exists(QStringLiteral(":/help/") + target)) << target.toStdString();
            }
        }
    }
}

TEST_F(WindowLifeTest, ClosingWhileConnectedDisconnectsFirstAndTheLogEndsWithIt)
{
    MakeWindow();
    Connect();
    // close() must return true while connected, and the transport must be disconnected once it
    // returns.
    ASSERT_TRUE(FWindow->close());
    EXPECT_FALSE(FWindow->Transport()->IsConnected());
    // The window is destroyed before the log is read, so the read sees every record written up to
    // the window's destruction.
    FWindow.reset();

    const QStringList logs = QDir(FDir.path()).entryList({"log-*.txt"});
    // Exactly one log file must exist in the fixture directory, and its lines end in CRLF.
    ASSERT_EQ(logs.size(), 1);
    QFile file(FDir.filePath(logs[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3);
    // The second-to-last record is the disconnection and the last is the closing record, so the
    // disconnection comes before the close.
    EXPECT_TRUE(lines[lines.size() - 2].contains(QStringLiteral("[FTD2xx Disconnected]")))
        << lines[lines.size() - 2].toStdString();
    EXPECT_TRUE(lines.last().contains(QStringLiteral("closed"))) << lines.last().toStdString();
}

TEST_F(WindowLifeTest, AModeSwitchDuringAMeasurementRebuildsAfterIt)
{
    MakeWindow();
    Connect();
    bool switched = false;
    bool panelsKept = false;
    // FOnIdle runs while the measurement is in progress. The switched flag makes the mode switch
    // happen only once, after the first sweep.
    FOnIdle = [&] {
        if (!switched && FSim->SweepCount() == 1) {
            switched = true;
            // The Gen mode action is enabled by hand because, during a measurement, it may not be
            // enabled for the trigger to take effect.
            Action("barBtn_Mode_Gen")->setEnabled(true);
            Action("barBtn_Mode_Gen")->trigger();
            // Right after the switch, the frequency-response panels must still exist, because the
            // measurement is still using them.
            panelsKept = frmMain && FWindow->findChild<QWidget*>("frmAPFGraphsFrame");
        }
    };
    Action("barBtn_APFVar_Measure")->trigger();
    EXPECT_TRUE(panelsKept);
    // The mode is already the generator once the measurement returns. The panels are only replaced
    // after the queued events run.
    EXPECT_EQ(FWindow->Generator()->GetMode(), Vo::kmGenerator);
    ProcessEvents();
    EXPECT_EQ(FWindow->findChild<QWidget*>("frmAPFGraphsFrame"), nullptr);
    EXPECT_NE(FWindow->findChild<QWidget*>("Канал A"), nullptr);
}

} // namespace

namespace {

// F5 belongs to "Обновить" in the generator layout and to "Измерить АФЧХ" in the
// frequency-response one; only the bar on show answers it.
TEST_F(WindowLifeTest, F5AnswersTheCommandOfTheLayoutOnShow)
{
    MakeWindow();
    Connect();
    // Qt shortcuts fire only in the active window, so the test makes the window active and asserts
    // that before sending keys.
    QApplication::setActiveWindow(FWindow.get());
    ASSERT_EQ(QApplication::activeWindow(), FWindow.get());

    // In the frequency-response layout, F5 starts one measurement sweep.
    QTest::keyClick(FWindow.get(), Qt::Key_F5);
    EXPECT_EQ(FSim->SweepCount(), 1u);

    Action("barBtn_Mode_Gen")->setEnabled(true);
    Action("barBtn_Mode_Gen")->trigger();
    ProcessEvents();
    // The history is cleared so that the check below sees only the traffic caused by the second
    // F5.
    FSim->ClearHistory();
    QTest::keyClick(FWindow.get(), Qt::Key_F5);
    // In the generator layout the same key gives one sweep whose only opcode is 0xF0.
    EXPECT_EQ(FSim->SweepCount(), 1u);
    EXPECT_EQ(FSim->Opcodes(), std::vector<std::uint8_t>{0xF0}); // the apply pass, channels closed
}

} // namespace
