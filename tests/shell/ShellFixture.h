#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QString>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "FakeTickSource.h"
#include "shell/Application.h"
#include "shell/Main.h"
#include "shell/WindowMessages.h"
#include "sim/SimDriver.h"

// The one application object of the test program, made on first use.
TTarvenApplication& TestApplication();

// Answers the window's modal dialogs from a script and records the error boxes.
class ScriptedDialogs final : public IMainDialogs {
public:
    struct Answer {
        bool Confirmed;
        QString FileName;
        int FilterIndex;
    };
    struct Error {
        QString Title;
        QString Text;
    };

    bool AskGraphFileName(QWidget*, QString* fileName, int* filterIndex) override
    {
        ++Asked;
        if (WhileAsking)
            WhileAsking();
        if (Answers.empty())
            return false;
        const Answer answer = Answers.front();
        Answers.pop_front();
        *fileName = answer.FileName;
        *filterIndex = answer.FilterIndex;
        return answer.Confirmed;
    }
    bool ShowMessage(QWidget*, const TWindowMessage& message) override
    {
        Messages.push_back(message);
        if (message.Kind == TWindowMessage::Error)
            Errors.push_back({message.Title, message.Text});
        return AskForHelp;
    }
    bool Confirm(QWidget*, const QString& title, const QString&) override
    {
        Questions.push_back(title);
        return ConfirmAnswer;
    }
    // File dialogs of the file commands take their answers from Answers too.
    bool AskFileName(QWidget* owner, TFileKind kind, bool, QString* fileName, int* filterIndex) override
    {
        FileKinds.push_back(kind);
        return AskGraphFileName(owner, fileName, filterIndex);
    }
    bool ChooseItem(QWidget*, const QString&, const QString&, const QStringList& items, int* index) override
    {
        ChoiceItems = items;
        if (Choices.empty())
            return false;
        *index = Choices.front();
        Choices.pop_front();
        return true;
    }

    std::deque<Answer> Answers;
    // Every message box, and the title and text of those with the error icon.
    std::vector<TWindowMessage> Messages;
    std::vector<Error> Errors;
    // What the operator answers a box that offers its help page.
    bool AskForHelp = false;
    int Asked = 0;
    std::vector<QString> Questions;
    bool ConfirmAnswer = true;
    std::vector<TFileKind> FileKinds;
    std::function<void()> WhileAsking; // what happens while a file dialog is open
    std::deque<int> Choices; // index into the items offered
    QStringList ChoiceItems;
};

// A main window on the simulated instrument, with a fake clock, no real yielding, scripted
// dialogs and its log in a folder of its own. OnIdle runs on every wait tick, inside the
// instrument's waits, as the operator's clicks would.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void MakeWindow(bool devicePresent = true);
    QAction* Action(const char* name) const;
    // Runs what the main loop would run next.
    static void ProcessEvents();
    void Connect();
    // The USB cable pulled out: the transport finds the device gone at its next call on the bridge
    // (here at once) and lets go of it; the layout goes back to the menu.
    void PullCable();

    QTemporaryDir FDir;
    FakeTickSource FTicks{0, 10};
    Vo::Sim::TSimInstrument* FSim = nullptr;
    Vo::Sim::TSimDriver* FDriver = nullptr;
    ScriptedDialogs* FDialogs = nullptr;
    std::function<void()> FOnIdle;
    // The settings the next MakeWindow gives its window; none remembers nothing.
    std::unique_ptr<TSettings> FSettings;
    // --generator for the next MakeWindow.
    bool FAllowGenerator = false;
    unsigned FIdleCalls = 0;
    std::unique_ptr<TfrmMain> FWindow;
};

// The window connected to the simulated instrument, its frequency-response panels up.
class ConnectedWindowTest : public MainWindowTest {
protected:
    void SetUp() override;
};
