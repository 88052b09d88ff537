#pragma once

class QWidget;
class TPropertyGrid;

// What the parameter panels share in their look: a borderless form filled by its grid, in the
// desktop's own UI font family, with the design size as the starting size.
void SetUpPanelForm(QWidget& form, TPropertyGrid& grid, int width, int height);
