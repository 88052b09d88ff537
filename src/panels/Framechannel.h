#pragma once

#include <QWidget>

#include <vector>

#include "model/ChannelModeItem.h"
#include "model/ChannelParam.h"
#include "model/KelvoChannel.h"

class TPropertyGrid;
class TPropertyGridRow;

// The settings of one output channel: output, mode, the sine's frequency, level and phase, and
// the values of every mode. Output, mode and the mode rows reach the channel when they are
// committed (the channel is applied when open); the sine rows only through ApplySineIfOpen.
class TfrmChannelFrame : public QWidget {
    Q_OBJECT
public:
    TfrmChannelFrame(QWidget* owner, Vo::TKelvoChannel* channel);
    ~TfrmChannelFrame() override;

    void ShowModeAndOutput();
    void ApplySineIfOpen();
    void ShowSineIfOpen();
    // The rows of every mode, from the channel.
    void ShowModeParams();

    TPropertyGrid* Grid() const { return vGrid; }
    int Number() const { return FNumber; }

private:
    void BuildRows();
    void SetChannelStyle();
    void ShowChannel();
    void ApplyModeAndOutput();
    void ApplySineParams();
    void ShowSineParams();
    void vgerChOpenEditPropertiesEditValueChanged(TPropertyGridRow* row);

    // A mode row and the channel value it edits.
    enum class TRowShow { Number, Whole, Choice, Flag };
    struct TParamRow {
        TPropertyGridRow* Row;
        Vo::TChannelParam Param;
        TRowShow Show;
        std::vector<int> Values; // Choice: the value of each item
        int OnlyForParam = -1;   // a depth row of external modulation: shown for this parameter only
    };
    const TParamRow* ParamRowOf(const TPropertyGridRow* row) const;
    // A depth row of external modulation while another parameter is modulated: empty, and not set.
    bool IsAnotherParamsDepth(const TParamRow& bound) const;
    void ModeRowCommitted(const TParamRow& bound);
    void ShowParamRow(const TParamRow& bound);
    void ShowKeyingMode();
    void KeyingModeCommitted();

    Vo::TKelvoChannel* FGenChannel; // not owned; outlives the panel
    int FNumber = 0;
    TPropertyGrid* vGrid;
    TPropertyGridRow* vgerChOpen = nullptr;
    TPropertyGridRow* vgerChMode = nullptr;
    TPropertyGridRow* vgerSinF = nullptr;
    TPropertyGridRow* vgerSinA = nullptr;
    TPropertyGridRow* vgerSinPh = nullptr;
    TPropertyGridRow* vgerLFMLow = nullptr;
    TPropertyGridRow* vgerKeyMode = nullptr;
    std::vector<TParamRow> FParamRows;
};
