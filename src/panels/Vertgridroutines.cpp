/*
 * Keeps a property grid's open in-place editor and its rows in step, one helper pushing the
 * editor's value into its row and the other pulling the row's value back.
 */
#include "panels/Vertgridroutines.h"

#include "widgets/PropertyGrid.h"

void PostGridEdit(TPropertyGrid& grid)
{
    if (grid.InplaceEditor())
        grid.PostEdit();
}

void RefreshGridEditor(TPropertyGrid& grid)
{
    TPropertyGridEditor* editor = grid.InplaceEditor();
    const TPropertyGridRow* row = grid.FocusedRow();
    if (editor && editor->IsTextEditor() && row && !row->IsCategory())
        editor->SetEditingText(TPropertyGrid::ValueText(row));
}
