/*
 * Checks that failing file operations leave the window working: a log whose folder cannot be made,
 * and report or picture paths that cannot be opened or written. MakeWindowLoggingTo wires the
 * simulated driver, ticks, idle counter and scripted dialogs as MakeWindow does, with a chosen log
 * name pattern. PlainFile creates an empty regular file so that nothing can be created beneath it.
 * Scripted dialogs supply the save answers and record error boxes. Picture errors are caught
 * through the test application's error-box hook. After each failure a measurement must still add
 * one sweep.
 */
#include "ShellFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>
#include <vector>

#include "graphs/Frameapfgraphs.h"
#include "link/FTD2xxDev.h"

namespace {

class FileFaultScenarios : public MainWindowTest {
protected:
    // As MakeWindow, with the log where the test says.
    void MakeWindowLoggingTo(const QString& pattern)
    {
        TMainOptions options;
        // The driver and dialogs are moved into options, so FDriver, FSim and FDialogs are raw
        // pointers taken before each move.
        auto driver = std::make_unique<Vo::Sim::TSimDriver>();
        FDriver = driver.get();
        FSim = &driver->Instrument();
        options.Driver = std::move(driver);
        options.SimInstrument = FSim;
        options.LogFileNamePattern = pattern.toStdString();
        options.Ticks = &FTicks;
        // Each idle tick bumps FIdleCalls, the counter the scenarios bound.
        options.Idle = [this] { ++FIdleCalls; };
        auto dialogs = std::make_unique<ScriptedDialogs>();
        FDialogs = dialogs.get();
        options.Dialogs = std::move(dialogs);
        FWindow = std::make_unique<TfrmMain>(std::move(options));
        FWindow->show();
        ProcessEvents();
    }

    // A regular file, so that nothing can be made under it, not even by root.
    QString PlainFile()
    {
        // Opened and left empty; the QFile closes as it goes out of scope. EXPECT is used because
        // ASSERT cannot appear in a function that returns a value.
        const QString path = FDir.filePath("plain");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    void MeasureOnce()
    {
        const unsigned sweeps = FSim->SweepCount();
        Action("barBtn_APFVar_Measure")->trigger();
        EXPECT_EQ(FSim->SweepCount(), sweeps + 1);
    }
};

TEST_F(FileFaultScenarios, ALogFolderThatIsNotThereLeavesTheProgramWorkingWithoutALog)
{
    // Three paths whose folder cannot be found: a folder that is missing, a folder under a regular
    // file, and a path written with backslashes.
    const QString patterns[] = {
        FDir.filePath("missing/log-%y-%m-%d.txt"),
        FDir.filePath("plain/log-%y-%m-%d.txt"), // under a regular file
        FDir.filePath("missing\\deeper\\log-%y-%m-%d.txt"),
    };
    PlainFile();
    for (const QString& pattern : patterns) {
        SCOPED_TRACE(pattern.toStdString());
        FWindow.reset();
        MakeWindowLoggingTo(pattern);
        Connect();
        ASSERT_TRUE(FWindow->Transport()->IsConnected());
        MeasureOnce();
        Action("barBtn_APFVar_Calibrate")->trigger();
        EXPECT_TRUE(FWindow->SweepCalibrated());
        Action("barBtn_Gen_Disconnect")->trigger();
        ProcessEvents();
        EXPECT_FALSE(FWindow->Transport()->IsConnected());
        // A log that cannot be opened raises no error box, and the session runs as usual.
        EXPECT_TRUE(FDialogs->Errors.empty());
        EXPECT_TRUE(FWindow->close());
        FWindow.reset();
        // Running without a log did not create the missing folder.
        EXPECT_FALSE(QFileInfo::exists(FDir.filePath("missing"))); // no folder made behind the operator's back
        EXPECT_TRUE(QFileInfo(FDir.filePath("plain")).isFile());
    }
}

TEST_F(FileFaultScenarios, AReportThatCannotBeOpenedOrWrittenGoesToTheErrorBoxAndTheWindowGoesOn)
{
    MakeWindow();
    Connect();
    MeasureOnce();
    // Tests run as root here, for whom a read-only file is writable: the unwritable paths are
    // ones no one can write.
    PlainFile();
    // A directory named as the save target cannot be opened as a file.
    ASSERT_TRUE(QDir(FDir.path()).mkdir("folder"));
    struct Case {
        QString FileName;
        const char* Title;
        const char* Text;
    };
    const Case cases[] = {
        {FDir.filePath("missing/curve.txt"), "Ошибка открытия файла", "Невозможно открыть файл"},
        {FDir.filePath("plain/curve.txt"), "Ошибка открытия файла", "Невозможно открыть файл"},
        {FDir.filePath("folder"), "Ошибка открытия файла", "Невозможно открыть файл"},
        {QStringLiteral("/dev/full"), "Ошибка записи файла", "Невозможно записать файл"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FileName.toStdString());
        // Absolute system paths are skipped where this system lacks them. On Linux, /dev/full
        // opens, but writes to it fail.
        if (c.FileName.startsWith(QStringLiteral("/")) && !QFileInfo::exists(c.FileName))
            continue;
        FDialogs->Errors.clear();
        FDialogs->Answers = {{true, c.FileName, 5}};
        Action("barBtn_APFGraphs_SaveBoth")->trigger();
        ASSERT_EQ(FDialogs->Errors.size(), 1u);
        EXPECT_EQ(FDialogs->Errors[0].Title, QString::fromUtf8(c.Title));
        EXPECT_EQ(FDialogs->Errors[0].Text, QString::fromUtf8(c.Text));
        // After each failed save, measuring still works.
        MeasureOnce();
    }
    // Root may open a file of /proc for writing, but the write fails; anyone else cannot open it.
    if (QFileInfo::exists(QStringLiteral("/proc/version"))) {
        FDialogs->Errors.clear();
        FDialogs->Answers = {{true, QStringLiteral("/proc/version"), 5}};
        Action("barBtn_APFGraphs_SaveBoth")->trigger();
        ASSERT_EQ(FDialogs->Errors.size(), 1u);
        const bool openFailed = FDialogs->Errors[0].Title == QStringLiteral("Ошибка открытия файла") &&
                                FDialogs->Errors[0].Text == QStringLiteral("Невозможно открыть файл");
        const bool writeFailed = FDialogs->Errors[0].Title == QStringLiteral("Ошибка записи файла") &&
                                 FDialogs->Errors[0].Text == QStringLiteral("Невозможно записать файл");
        EXPECT_TRUE(openFailed || writeFailed) << FDialogs->Errors[0].Title.toStdString();
    }
    // The failed saves left the plain file empty and the folder still a directory.
    EXPECT_TRUE(QFileInfo(FDir.filePath("plain")).isFile());
    EXPECT_EQ(QFileInfo(FDir.filePath("plain")).size(), 0);
    EXPECT_TRUE(QFileInfo(FDir.filePath("folder")).isDir());

    // a good name afterwards is written
    FDialogs->Errors.clear();
    FDialogs->Answers = {{true, FDir.filePath("curve.txt"), 5}};
    Action("barBtn_APFGraphs_SaveBoth")->trigger();
    EXPECT_TRUE(FDialogs->Errors.empty());
    EXPECT_GT(QFileInfo(FDir.filePath("curve.txt")).size(), 0);
}

TEST_F(FileFaultScenarios, APictureThatCannotBeWrittenInAnyFormatGoesToTheErrorBoxAndTheWindowGoesOn)
{
    MakeWindow();
    Connect();
    MeasureOnce();
    PlainFile();
    // folders where the pictures would go, under every name "Оба графика" makes of the chosen one
    for (const char* suffix : {".bmp", ".pdf", ".wmf", ".emf"})
        for (const char* name : {"folder", "folderA", "folderP"})
            ASSERT_TRUE(QDir(FDir.path()).mkpath(QString::fromLatin1(name) + QLatin1String(suffix)));
    // Error texts go through the test application's error box, which is replaced here to collect
    // them rather than show them.
    std::vector<QString> boxes;
    TestApplication().SetErrorBox([&](const QString& text) { boxes.push_back(text); });

    const char* const commands[] = {"barBtn_APFGraphs_SaveA", "barBtn_APFGraphs_SavePh", "barBtn_APFGraphs_SaveBoth"};
    const QString places[] = {FDir.filePath("missing/graph"), FDir.filePath("plain/graph"), FDir.filePath("folder")};
    const std::pair<int, const char*> formats[] = {{TfrmAPFGraphsFrame::gfBitmap, ".bmp"},
                                                   {TfrmAPFGraphsFrame::gfPdf, ".pdf"},
                                                   {TfrmAPFGraphsFrame::gfMetafile, ".wmf"},
                                                   {TfrmAPFGraphsFrame::gfEnhancedMetafile, ".emf"}};
    // Three commands, three places and four formats give 36 attempts, and each must raise exactly
    // one box.
    for (const char* command : commands)
        for (const QString& place : places)
            for (const auto& [format, suffix] : formats) {
                const QString name = place + suffix;
                SCOPED_TRACE(std::string(command) + " " + name.toStdString());
                boxes.clear();
                FDialogs->Answers = {{true, name, format}};
                Action(command)->trigger();
                // one box; "Оба графика" stops at its first picture
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_FALSE(boxes[0].isEmpty());
            }
    // The default error box is restored so that later tests do not record into this vector.
    TestApplication().SetErrorBox(nullptr);

    EXPECT_FALSE(QFileInfo::exists(FDir.filePath("missing")));
    // The failed saves wrote nothing into the folders standing in for picture names, and did not
    // create the missing folder.
    EXPECT_EQ(QDir(FDir.filePath("folder.bmp")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
    EXPECT_TRUE(QFileInfo(FDir.filePath("folderA.pdf")).isDir());
    MeasureOnce();
    FDialogs->Answers = {{true, FDir.filePath("level.bmp"), TfrmAPFGraphsFrame::gfBitmap}};
    Action("barBtn_APFGraphs_SaveA")->trigger();
    EXPECT_GT(QFileInfo(FDir.filePath("level.bmp")).size(), 0);
}

} // namespace
