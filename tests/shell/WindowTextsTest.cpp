#include "ShellFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <cerrno>

#include "graphs/Dlgseriesproperties.h"
#include "shell/HelpCommands.h"
#include "shell/HelpWindow.h"
#include "shell/MainDialogs.h"
#include "shell/Settings.h"
#include "shell/WindowMessages.h"

namespace {

using WindowTextsTest = MainWindowTest;

// Runs once the modal dialog about to open is up, then closes it as told.
void WhenModalIsUp(std::function<void(QWidget*)> look)
{
    QTimer::singleShot(0, [look = std::move(look)] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        look(modal);
    });
}

QStringList ButtonTexts(const QWidget* dialog)
{
    QStringList texts;
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && !button->text().isEmpty())
            texts << button->text();
    }
    return texts;
}

// Every caption reads as the program gives it: the window system is given no program name to
// add to each ("Свойства кривой — Тарвен").
TEST_F(WindowTextsTest, CaptionsReadAsGiven)
{
    MakeWindow();
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName())
        << "a display name of its own is appended to every caption";
    EXPECT_EQ(FWindow->windowTitle(), QStringLiteral("Тарвен — имитатор"));
    EXPECT_EQ(FWindow->HelpWindow()->windowTitle(), QStringLiteral("Тарвен — справка"));
    Connect();
    ASSERT_NE(frmSerPropsDlg, nullptr);
    EXPECT_EQ(frmSerPropsDlg->windowTitle(), QStringLiteral("Свойства кривой"));
}

// Qt's own dialogs speak Russian like the rest: the save dialog of the graphs, as the program
// opens it, and the buttons of its message boxes.
TEST_F(WindowTextsTest, TheSaveDialogAndMessageBoxesAreRussian)
{
    TestApplication();
    const std::unique_ptr<TSettings> settings = TSettings::InFile(FDir.filePath("tarven.conf"));
    TMainDialogs dialogs(*settings);
    QStringList labels;
    QStringList buttons;
    QString title;
    WhenModalIsUp([&](QWidget* dialog) {
        title = dialog->windowTitle();
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            labels << label->text();
        buttons = ButtonTexts(dialog);
        static_cast<QDialog*>(dialog)->reject();
    });
    QString fileName;
    int filter = 0;
    EXPECT_FALSE(dialogs.AskGraphFileName(nullptr, &fileName, &filter));
    EXPECT_EQ(title, QStringLiteral("Сохранить как"));
    EXPECT_TRUE(labels.contains(QStringLiteral("&Имя файла:"))) << labels.join('|').toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("Типы файлов:"))) << labels.join('|').toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Отмена"))) << buttons.join('|').toStdString();

    // A box that offers its help page: "Справка" opens it.
    QString details;
    WhenModalIsUp([&](QWidget* dialog) {
        auto* box = static_cast<QMessageBox*>(dialog);
        title = box->windowTitle();
        details = box->informativeText();
        buttons = ButtonTexts(box);
        box->button(QMessageBox::Help)->click();
    });
    const TWindowMessage denied = ConnectFailureMessage(Vo::Link::ftAccessDenied);
    EXPECT_TRUE(dialogs.ShowMessage(nullptr, denied));
    EXPECT_EQ(title, denied.Title);
    EXPECT_EQ(details, denied.Details);
    EXPECT_EQ(buttons.size(), 2);
    EXPECT_TRUE(buttons.contains(QStringLiteral("Справка"))) << buttons.join('|').toStdString();

    // One that offers none closes with OK, and says no.
    WhenModalIsUp([&](QWidget* dialog) {
        buttons = ButtonTexts(dialog);
        static_cast<QMessageBox*>(dialog)->button(QMessageBox::Ok)->click();
    });
    EXPECT_FALSE(dialogs.ShowMessage(nullptr, ReportFailureMessage(Vo::Formats::TOutputFailure::Open, "x.txt", ENOENT)));
    EXPECT_EQ(buttons, QStringList{QStringLiteral("OK")});
}

// A box with a short text is still wide enough for the window manager to show its whole caption,
// in bold, beside the caption's buttons.
TEST_F(WindowTextsTest, AMessageBoxLeavesRoomForItsCaption)
{
    TestApplication();
    const std::unique_ptr<TSettings> settings = TSettings::InFile(FDir.filePath("tarven.conf"));
    TMainDialogs dialogs(*settings);
    TWindowMessage message;
    message.Title = QStringLiteral("Связь с прибором потеряна");
    message.Text = QStringLiteral("Нет.");
    int width = 0;
    WhenModalIsUp([&](QWidget* dialog) {
        width = dialog->width();
        static_cast<QMessageBox*>(dialog)->button(QMessageBox::Ok)->click();
    });
    dialogs.ShowMessage(nullptr, message);
    QFont bold = QApplication::font();
    bold.setBold(true);
    EXPECT_GT(width, QFontMetrics(bold).horizontalAdvance(message.Title) + 100);
}

// F1 opens the help page of the panel in use, or the contents where there is none.
TEST_F(WindowTextsTest, F1OpensTheHelpOfThePanelInUse)
{
    MakeWindow();
    QApplication::setActiveWindow(FWindow.get());
    THelpWindow* help = FWindow->HelpWindow();

    QTest::keyClick(FWindow.get(), Qt::Key_F1);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->CurrentPage(), THelpWindow::DefaultTopic());

    Connect();
    QApplication::setActiveWindow(FWindow.get());
    const std::pair<const char*, int> panels[] = {
        {"frmAPFVarMainFrame", hxMeasure},
        {"frmAPFGraphsFrame", hxGraphs},
        {"frmAPFGrSettingsFrame", hxGraphs},
    };
    for (const auto& [name, context] : panels) {
        SCOPED_TRACE(name);
        auto* panel = FWindow->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(panel, nullptr);
        // the widget inside the panel that takes the keyboard
        QWidget* target = panel;
        for (QWidget* child : panel->findChildren<QWidget*>()) {
            if (child->focusPolicy() != Qt::NoFocus && child->isVisible()) {
                target = child;
                break;
            }
        }
        target->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), target);
        help->CloseAll();

        QTest::keyClick(target, Qt::Key_F1);

        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->CurrentPage(), THelpWindow::TopicOfContext(context));
    }
}

} // namespace
