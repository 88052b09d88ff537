#pragma once

#include <QLabel>
#include <QStringList>

// A status-bar panel as wide as the longest of the texts it can show, in the font it has now, so
// that none of them is cut; never narrower than its design width.
class TStatusPanel : public QLabel {
    Q_OBJECT
public:
    TStatusPanel(QStringList texts, int designWidth, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    int PanelWidth() const;

    QStringList FTexts;
    int FDesignWidth;
};
