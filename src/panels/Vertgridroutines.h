#pragma once

class TPropertyGrid;

// When the grid has an open in-place editor, that editor posts its value into its row.
void PostGridEdit(TPropertyGrid& grid);
// When the open in-place editor holds a text and the focused row is an editor row, the editor
// shows the row's value again (after code rewrote the row).
void RefreshGridEditor(TPropertyGrid& grid);
