/*
 * Drives a TPropertyGrid through code calls, key presses and mouse clicks, and checks its signals
 * and stored values. The fixture builds one category holding a text row, a check box, a fixed
 * drop-down list, an editable drop-down and a read-only row. It records every RowChanged by row
 * name and every RowCommitted as a TCommitSeen snapshot, and can run a per-test handler inside the
 * commit. Typed text raises a change per keystroke, commits only when posted, and reaches the row
 * after the commit handler has run. A toggled check box or a chosen list item is already in the
 * row when its commit arrives.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <vector>

#include "TestApplication.h"
#include "common/DecimalSeparator.h"
#include "widgets/PropertyGrid.h"

namespace {


// What a handler saw when the commit signal came.
struct TCommitSeen {
    // Row is the row's name, RowText is the row's value as text at commit time, and EditorText is
    // the open editor's text, empty when no editor was open.
    QString Row;
    QString RowText;
    QString EditorText;
};

class PropertyGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        FGrid = std::make_unique<TPropertyGrid>();
        FGrid->resize(300, 300);
        FGroup = FGrid->AddCategory("vgcGroup", "Группа");
        FText = FGrid->AddEditor("vgeText", "Текст", TPropertyEditorKind::Text, "1 Meg", FGroup);
        FCheck = FGrid->AddEditor("vgeCheck", "Флаг", TPropertyEditorKind::CheckBox, TGridValue::FromBool(false), FGroup);
        // The list rows get their items from the last argument; both lists start on their first
        // item.
        FList = FGrid->AddEditor("vgeList", "Список", TPropertyEditorKind::DropDownList, "a", FGroup,
                                 {{"a", "b", "c"}, true, true});
        FCombo = FGrid->AddEditor("vgeCombo", "Выбор", TPropertyEditorKind::EditableDropDown, "0", FGroup,
                                  {{"0", "-3", "-6"}, true, true});
        FShown = FGrid->AddEditor("vgeShown", "Только чтение", TPropertyEditorKind::ReadOnly, "x", FGroup);
        // The grid is shown and made the active window so that focus, clicks and key presses reach
        // it and its editors.
        FGrid->show();
        QApplication::setActiveWindow(FGrid.get());
        QObject::connect(FGrid.get(), &TPropertyGrid::RowChanged, [this](TPropertyGridRow* row) {
            FChanges.push_back(row->Name());
        });
        QObject::connect(FGrid.get(), &TPropertyGrid::RowCommitted, [this](TPropertyGridRow* row) {
            // The snapshot is taken before the test's own handler runs, so it shows the state a
            // handler meets on entry.
            TPropertyGridEditor* editor = FGrid->InplaceEditor();
            FCommits.push_back({row->Name(), TPropertyGrid::ValueText(row), editor ? editor->EditingText() : QString()});
            if (FOnCommit)
                FOnCommit(row);
        });
    }

    // Returns null when no editor opened or the editor has no line edit, and records a failure
    // when OpenEditor refuses.
    QLineEdit* OpenLine(TPropertyGridRow* row)
    {
        EXPECT_TRUE(FGrid->OpenEditor(row));
        TPropertyGridEditor* editor = FGrid->InplaceEditor();
        return editor ? editor->LineEdit() : nullptr;
    }

    // FocusRow makes the row current, so the current index's rectangle gives a point on that row
    // for mouse clicks.
    QPoint ValueCellCentre(const TPropertyGridRow* row)
    {
        FGrid->FocusRow(row);
        return FGrid->visualRect(FGrid->currentIndex()).center();
    }

    // FComma is declared before FSeparator, which takes it. The comma separator is therefore in
    // force before the grid is built, and it stays until after the grid is destroyed.
    TFixedDecimalSeparator FComma{','};
    TScopedDecimalSeparator FSeparator{FComma};
    std::unique_ptr<TPropertyGrid> FGrid;
    TPropertyGridRow* FGroup = nullptr;
    TPropertyGridRow* FText = nullptr;
    TPropertyGridRow* FCheck = nullptr;
    TPropertyGridRow* FList = nullptr;
    TPropertyGridRow* FCombo = nullptr;
    TPropertyGridRow* FShown = nullptr;
    std::vector<QString> FChanges;
    std::vector<TCommitSeen> FCommits;
    // Extra commit handler for a single test. It is cleared right after use because it may capture
    // locals.
    std::function<void(TPropertyGridRow*)> FOnCommit;
};

TEST_F(PropertyGridTest, RowsAreFoundByNameAndNestUnderTheirCategory)
{
    EXPECT_EQ(FGrid->Row("vgeList"), FList);
    EXPECT_EQ(FGrid->Row("nothing"), nullptr);
    EXPECT_EQ(FList->Parent(), FGroup);
    EXPECT_TRUE(FGroup->IsCategory());
    EXPECT_TRUE(FGrid->IsRowExpanded(FGroup));
    FGrid->SetRowExpanded(FGroup, false);
    EXPECT_FALSE(FGrid->IsRowExpanded(FGroup));
    EXPECT_EQ(FGrid->Value("vgeText"), TGridValue("1 Meg"));
    EXPECT_TRUE(FGrid->Value("nothing").IsEmpty());
}

TEST_F(PropertyGridTest, NumbersShowWithTheRegionalSeparator)
{
    // A number shows with the fixture's comma both in the row's text and in a newly opened editor.
    FGrid->SetValue(FText, -6.24);
    EXPECT_EQ(TPropertyGrid::ValueText(FText), "-6,24");
    ASSERT_NE(OpenLine(FText), nullptr);
    EXPECT_EQ(FGrid->InplaceEditor()->EditingText(), "-6,24");
}

TEST_F(PropertyGridTest, ValuesSetFromCodeRaiseNoSignalAndReachAnOpenEditor)
{
    // While an editor is open, values set from code update its text without marking it modified
    // and emit neither signal.
    QLineEdit* line = OpenLine(FText);
    ASSERT_NE(line, nullptr);
    FGrid->SetValue(FText, "160 Meg");
    FGrid->SetValue(FCheck, TGridValue::FromBool(true));
    FGrid->SetValue(FList, "c");
    EXPECT_EQ(line->text(), "160 Meg");
    EXPECT_FALSE(FGrid->InplaceEditor()->IsModified());
    EXPECT_TRUE(FChanges.empty());
    EXPECT_TRUE(FCommits.empty());
}

TEST_F(PropertyGridTest, TypingRaisesAChangePerKeystrokeAndCommitsOnlyOnPost)
{
    QLineEdit* line = OpenLine(FText);
    ASSERT_NE(line, nullptr);
    line->selectAll();
    // Three characters give three change signals, while the row keeps its old value until Return
    // is pressed.
    QTest::keyClicks(line, "2 K");
    EXPECT_EQ(FChanges.size(), 3u);
    EXPECT_TRUE(FCommits.empty());
    EXPECT_EQ(FText->Value(), TGridValue("1 Meg"));

    QTest::keyClick(line, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view posts a Return on its next round
    EXPECT_EQ(FGrid->InplaceEditor(), nullptr);
    ASSERT_EQ(FCommits.size(), 1u);
    // the handler sees the previous value in the row and the new one in the editor
    EXPECT_EQ(FCommits[0].RowText, "1 Meg");
    EXPECT_EQ(FCommits[0].EditorText, "2 K");
    EXPECT_EQ(FText->Value(), TGridValue("2 K"));
}

TEST_F(PropertyGridTest, EscapeDropsTheEdit)
{
    QLineEdit* line = OpenLine(FText);
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, "junk");
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_TRUE(FCommits.empty());
    EXPECT_EQ(FText->Value(), TGridValue("1 Meg"));
    EXPECT_EQ(FGrid->InplaceEditor(), nullptr);
}

TEST_F(PropertyGridTest, PostingAnUnchangedEditorCommitsNothing)
{
    ASSERT_NE(OpenLine(FText), nullptr);
    FGrid->PostEdit();
    EXPECT_TRUE(FCommits.empty());
}

TEST_F(PropertyGridTest, LeavingTheRowPostsTheEdit)
{
    QLineEdit* line = OpenLine(FText);
    ASSERT_NE(line, nullptr);
    line->setFocus();
    QTest::keyClicks(line, "5");
    // Clicking another row's cell ends the edit and posts it; the typed 5 only has to change the
    // stored value.
    QTest::mouseClick(FGrid->viewport(), Qt::LeftButton, {}, ValueCellCentre(FShown));
    ASSERT_EQ(FCommits.size(), 1u);
    EXPECT_EQ(FCommits[0].Row, "vgeText");
    EXPECT_NE(FText->Value(), TGridValue("1 Meg"));
}

// What a commit handler does to the row or the editor, and what the row holds afterwards.
struct THandlerCase {
    const char* Name;
    std::function<void(TPropertyGrid&, TPropertyGridRow*)> Handler;
    TGridValue Expected;
};

TEST_F(PropertyGridTest, TheRowTakesTheEditorValueUnlessTheHandlerDecidedOtherwise)
{
    // Each case types -12 and posts with a handler running inside the commit. Doing nothing keeps
    // the typed text, and storing a number keeps the number. Writing the row's current text back
    // into the editor keeps "1 Meg". Posting again from inside the commit still gives exactly one
    // commit.
    const std::vector<THandlerCase> cases = {
        {"handler does nothing", [](TPropertyGrid&, TPropertyGridRow*) {}, TGridValue("-12")},
        {"handler stores a number", [](TPropertyGrid& g, TPropertyGridRow* r) { g.SetValue(r, -12.0); }, TGridValue(-12.0)},
        {"handler puts the value in use back into the editor",
         [](TPropertyGrid& g, TPropertyGridRow* r) { g.InplaceEditor()->SetEditingText(TPropertyGrid::ValueText(r)); },
         TGridValue("1 Meg")},
        {"handler posts again",
         [](TPropertyGrid& g, TPropertyGridRow*) { g.PostEdit(); }, TGridValue("-12")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from "1 Meg" with an empty commit list. The editor stays open after
        // PostEdit, so its text must match the row, and CancelEdit closes it before the next case.
        FGrid->SetValue(FText, "1 Meg");
        FCommits.clear();
        QLineEdit* line = OpenLine(FText);
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClicks(line, "-12");
        FOnCommit = [&](TPropertyGridRow* row) { c.Handler(*FGrid, row); };
        FGrid->PostEdit();
        // Cleared while c is still alive, so no later commit calls a handler that refers to it.
        FOnCommit = nullptr;
        EXPECT_EQ(FCommits.size(), 1u);
        EXPECT_EQ(FText->Value(), c.Expected);
        EXPECT_EQ(FGrid->InplaceEditor()->EditingText(), TPropertyGrid::ValueText(FText));
        FGrid->CancelEdit();
    }
}

TEST_F(PropertyGridTest, ACheckBoxPostsAtOnceByMouseAndSpace)
{
    // A click toggles the box and commits at once, with exactly one change. Space on the focused
    // row then toggles it back and commits again, and no inplace editor is left open.
    QTest::mouseClick(FGrid->viewport(), Qt::LeftButton, {}, ValueCellCentre(FCheck));
    ASSERT_EQ(FCommits.size(), 1u);
    EXPECT_EQ(FCommits[0].RowText, "True"); // already in the row when the handler runs
    EXPECT_EQ(FChanges, std::vector<QString>{"vgeCheck"});

    FGrid->setFocus();
    FGrid->FocusRow(FCheck);
    QTest::keyClick(FGrid.get(), Qt::Key_Space);
    ASSERT_EQ(FCommits.size(), 2u);
    EXPECT_EQ(FCheck->Value(), TGridValue::FromBool(false));
    EXPECT_EQ(FGrid->InplaceEditor(), nullptr);
}

TEST_F(PropertyGridTest, ADropDownListAcceptsOnlyItsItemsAndPostsAChoiceAtOnce)
{
    ASSERT_TRUE(FGrid->OpenEditor(FList));
    QComboBox* combo = FGrid->InplaceEditor()->ComboBox();
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->currentText(), "a");
    QTest::keyClick(combo, Qt::Key_Down); // the operator picks the next item
    ASSERT_EQ(FCommits.size(), 1u);
    EXPECT_EQ(FCommits[0].RowText, "b");
    EXPECT_EQ(FList->Value(), TGridValue("b"));

    // A value that is not among the items is ignored: the row keeps b and no commit is raised.
    FGrid->ChooseValue(FList, "z");
    EXPECT_EQ(FList->Value(), TGridValue("b"));
    EXPECT_EQ(FCommits.size(), 1u);
}

TEST_F(PropertyGridTest, AnEditableDropDownTakesTypedTextOnPostAndAChosenItemAtOnce)
{
    ASSERT_TRUE(FGrid->OpenEditor(FCombo));
    QComboBox* combo = FGrid->InplaceEditor()->ComboBox();
    ASSERT_NE(combo, nullptr);
    // There is no completer and no popup while typing, so typed text reaches the row only when
    // posted.
    EXPECT_EQ(combo->completer(), nullptr);
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "-1");
    EXPECT_TRUE(FCommits.empty());
    EXPECT_FALSE(combo->view()->isVisible());
    FGrid->PostEdit();
    EXPECT_EQ(FCombo->Value(), TGridValue("-1"));

    // In Qt, setCurrentIndex alone does not emit activated, so the signal is raised by hand to act
    // as the operator choosing -6, which commits at once.
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    ASSERT_EQ(FCommits.size(), 2u);
    EXPECT_EQ(FCommits[1].RowText, "-6");
}

TEST_F(PropertyGridTest, CategoriesAndReadOnlyRowsOpenNoEditor)
{
    // The check box is included because it toggles in place and never opens an inplace editor.
    // ChooseValue on the read-only row afterwards leaves x in place.
    for (TPropertyGridRow* row : {FGroup, FShown, FCheck}) {
        SCOPED_TRACE(row->Name().toStdString());
        EXPECT_FALSE(FGrid->OpenEditor(row));
        EXPECT_EQ(FGrid->InplaceEditor(), nullptr);
    }
    FGrid->ChooseValue(FShown, "y");
    EXPECT_EQ(FShown->Value(), TGridValue("x"));
}

TEST_F(PropertyGridTest, AClickOnADropDownListShowsItsItems)
{
    // A single click on a fixed list opens its editor with the popup already showing; hidePopup
    // closes it at the end.
    QTest::mouseClick(FGrid->viewport(), Qt::LeftButton, {}, ValueCellCentre(FList));
    ASSERT_NE(FGrid->InplaceEditor(), nullptr);
    QComboBox* combo = FGrid->InplaceEditor()->ComboBox();
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->view()->isVisible());
    combo->hidePopup();
}

TEST_F(PropertyGridTest, TheFocusedRowFollowsClicks)
{
    // Clicking the read-only row focuses it without opening an editor. Clicking the text row both
    // focuses it and opens an editor bound to that row.
    QTest::mouseClick(FGrid->viewport(), Qt::LeftButton, {}, ValueCellCentre(FShown));
    EXPECT_EQ(FGrid->FocusedRow(), FShown);
    QTest::mouseClick(FGrid->viewport(), Qt::LeftButton, {}, ValueCellCentre(FText));
    EXPECT_EQ(FGrid->FocusedRow(), FText);
    ASSERT_NE(FGrid->InplaceEditor(), nullptr);
    EXPECT_EQ(FGrid->InplaceEditor()->Row(), FText);
}

} // namespace
